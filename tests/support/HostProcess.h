#pragma once
// The project's host program run as a child process on a library, as a second
// program on the same file is: `host.exe NAME DIR [--parent]` under the same
// Wine server as the test. What the host prints goes to a file of its own and
// is read after it has ended. Every wait is bounded; a host still running when
// the object goes is killed, so a failing test leaves no process behind.
#include <windows.h>

#include <string>

#include "../../framework/CString.h"

namespace host_process {

constexpr int kExitWaitMs = 10000;

class HostProcess {
public:
    // Starts host.exe (ProgramPath) on the library NAME under DIR.
    HostProcess(const CString& name, const CString& dir, bool withParent = false);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    const std::string& StartError() const { return m_startError; }
    DWORD Id() const { return m_processId; }
    HANDLE Handle() const { return m_process; }
    bool Running() const;

    // Waits for the host to end by itself; false when it is still running.
    bool WaitExit(int timeoutMs = kExitWaitMs) const;
    // Ends the host at once, as a crash would, and waits until it has gone.
    bool Kill(int timeoutMs = kExitWaitMs);
    // The exit code once it has ended (STILL_ACTIVE before).
    DWORD ExitCode() const;
    bool Killed() const { return m_killed; }

    // Everything the host printed so far (complete once it has ended), and the
    // value of one of its "key=value" lines, empty when there is none.
    std::string Output() const;
    std::string Printed(const char* key) const;

    // host.exe of the build: beside the running program or in a folder above it.
    static CString ProgramPath();

private:
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    CString m_outputPath;
    std::string m_startError;
    bool m_killed = false;
};

// A command-line argument quoted so that the C runtime reads it back unchanged.
std::string QuoteArgument(const std::string& argument);

}  // namespace host_process
