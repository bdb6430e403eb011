/*
 * Starts Quarnvale.exe as a child process with its own APPDATA and ties a RemoteRobot to its
 * process id. Both constructors build a quoted command line and pass it to Start, which either
 * sets the process handle, id and robot or leaves a text in m_startError. Started() must therefore
 * be checked before the robot or a window is asked for. The process handle is kept until the
 * destructor, which ends a program that is still running.
 */
#include "LauncherProcess.h"

#include "../support/HostProcess.h"

namespace launcher {
namespace {
CString ModuleFolder() {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(length));
    int slash = -1;
    for (int i = 0; i < folder.GetLength(); ++i)
        if (folder.GetAt(i) == '\\' || folder.GetAt(i) == '/') slash = i;
    return slash >= 0 ? folder.Left(slash) : CString(".");
}

// This process's environment with APPDATA replaced, as a Unicode block.
std::wstring EnvironmentWith(const std::wstring& appData) {
    std::wstring block;
    wchar_t* strings = ::GetEnvironmentStringsW();
    // The block is a row of strings each ended by a null, with an empty string as its end.
    // Comparing eight characters takes in the equals sign, so LOCALAPPDATA= is copied and only
    // APPDATA= is dropped, in any case of letters.
    for (const wchar_t* at = strings; at && *at; at += wcslen(at) + 1)
        if (_wcsnicmp(at, L"APPDATA=", 8) != 0) block.append(at).push_back(L'\0');
    if (strings) ::FreeEnvironmentStringsW(strings);
    block.append(L"APPDATA=" + appData).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}
}  // namespace

CString LauncherProcess::ProgramPath() {
    CString folder = ModuleFolder();
    // Looks in the test program's folder and then in up to three parents; the nearest match wins.
    // With none, the path in the first folder is returned, and starting it then fails with a
    // message.
    for (int level = 0; level < 4; ++level) {
        CString candidate = folder + "\\Quarnvale.exe";
        if (::GetFileAttributesA(candidate) != INVALID_FILE_ATTRIBUTES) return candidate;
        folder += "\\..";
    }
    return ModuleFolder() + "\\Quarnvale.exe";
}

LauncherProcess::LauncherProcess(const CString& appData, const CString& path) {
    std::string line = host_process::QuoteArgument(ProgramPath().GetString());
    if (!path.IsEmpty()) line += " " + host_process::QuoteArgument(path.GetString());
    Start(appData, CString(line.c_str()).ToUtf16());
}

// The path goes into the line as UTF-16 without passing through CString, which would lose
// characters outside the code page.
LauncherProcess::LauncherProcess(const CString& appData, const std::wstring& path) {
    // Quoted as it is: the tests' paths hold no quote and end in no backslash.
    Start(appData, CString(host_process::QuoteArgument(ProgramPath().GetString()).c_str()).ToUtf16() + L" \"" + path + L"\"");
}

void LauncherProcess::Start(const CString& appData, const std::wstring& line) {
    std::wstring program = ProgramPath().ToUtf16();
    // CreateProcessW may write into the command line, so it gets a copy that can be changed.
    std::wstring commandLine = line;
    std::wstring environment = EnvironmentWith(appData.ToUtf16());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          &environment[0], nullptr, &startup, &info)) {
        m_startError = "cannot start " + std::string(CString::FromUtf16(line.c_str()).GetString()) + " (error " + std::to_string(::GetLastError()) + ")";
        return;
    }
    ::CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
    m_robot.reset(new robot::RemoteRobot(m_processId));
}

LauncherProcess::~LauncherProcess() {
    m_robot.reset();
    if (!m_process) return;
    // Waiting after the kill lets the program's files be released before a test removes its
    // folder.
    if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process, 9);
        ::WaitForSingleObject(m_process, kExitWaitMs);
    }
    ::CloseHandle(m_process);
}

bool LauncherProcess::WaitExit(int timeoutMs) const {
    return m_process && ::WaitForSingleObject(m_process, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

DWORD LauncherProcess::ExitCode() const {
    // STILL_ACTIVE is also the answer when no process was started, so wait for the exit before
    // reading the code.
    DWORD code = STILL_ACTIVE;
    if (m_process) ::GetExitCodeProcess(m_process, &code);
    return code;
}

HWND LauncherProcess::MainWindow(int timeoutMs) { return m_robot->WaitWindow(kMainCaption, "#32770", timeoutMs); }

}  // namespace launcher
