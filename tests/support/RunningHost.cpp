/*
 * Builds the window wrapper only after the host process has started, because HostWindow works on
 * that running process.
 */
#include "RunningHost.h"

namespace host_window {

RunningHost::RunningHost(const fixture::Library& library, bool withParent)
    : m_process(library.Name(), library.BaseDir(), withParent) {
    if (!m_process.Started()) throw robot::RobotTimeout(m_process.StartError());
    m_window.reset(new HostWindow(m_process));
}

}  // namespace host_window
