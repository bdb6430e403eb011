#pragma once
// The build's Quarnvale.exe started as a user starts it (without arguments,
// or with a library's path), with APPDATA pointing into the test's own
// folder so that no real profile is touched. Every wait is bounded; a program
// still running when the object goes is killed.
#include <windows.h>

#include <memory>
#include <string>

#include "../../framework/CString.h"
#include "../support/RemoteRobot.h"

namespace launcher {

constexpr int kExitWaitMs = 15000;
constexpr const char kMainCaption[] = "定额库维护";

class LauncherProcess {
public:
    // `appData` is the folder given as %APPDATA%; `path` (may be empty) the argument.
    LauncherProcess(const CString& appData, const CString& path = CString());
    // A path the test's code page may not hold.
    LauncherProcess(const CString& appData, const std::wstring& path);
    ~LauncherProcess();
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    const std::string& StartError() const { return m_startError; }
    robot::RemoteRobot& Robot() { return *m_robot; }
    bool WaitExit(int timeoutMs = kExitWaitMs) const;
    DWORD ExitCode() const;

    // The main window, once it shows.
    HWND MainWindow(int timeoutMs = robot::kWaitMs);
    // The module's quota library window, once it shows.
    HWND QuotaWindow(int timeoutMs = 15000) { return m_robot->MainWindow(timeoutMs); }

    static CString ProgramPath();
    // %APPDATA%\Quarnvale\recent.txt of the given folder.
    static CString RecentFile(const CString& appData) { return appData + "\\Quarnvale\\recent.txt"; }

private:
    void Start(const CString& appData, const std::wstring& commandLine);

    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    std::string m_startError;
    std::unique_ptr<robot::RemoteRobot> m_robot;
};

}  // namespace launcher
