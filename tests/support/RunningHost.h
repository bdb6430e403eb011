#pragma once
// A host.exe started on a fixture library, with its quota library window
// found: the unit of tests that put two programs on one library. Throws
// RobotTimeout when the host does not start or shows no window in time; a
// host still running when the object goes is killed.
#include <memory>

#include "HostProcess.h"
#include "HostWindow.h"
#include "LibraryFixture.h"

namespace host_window {

class RunningHost {
public:
    explicit RunningHost(const fixture::Library& library, bool withParent = false);
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;

    host_process::HostProcess& Process() { return m_process; }
    HostWindow& Window() { return *m_window; }
    // Closes the window with its close box and waits for the host to end.
    void Close() { m_window->CloseAndWait(m_process); }

private:
    host_process::HostProcess m_process;
    std::unique_ptr<HostWindow> m_window;
};

}  // namespace host_window
