/*
 * Runs the host program as a child and gathers its output through a temporary file. The
 * constructor starts it; on failure m_process stays null and m_startError holds the reason, so
 * callers ask Started instead of catching an exception. The methods that wait, kill or read the
 * exit code accept that null state. Output and Printed read the file anew on each call, and the
 * destructor ends a running child before it deletes the file.
 */
#include "HostProcess.h"

#include <cstdio>

namespace host_process {
namespace {
CString ModuleFolder() {
    char path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, static_cast<int>(length));
    int slash = -1;
    for (int i = 0; i < folder.GetLength(); ++i)
        if (folder.GetAt(i) == '\\' || folder.GetAt(i) == '/') slash = i;
    // Without a slash, as when the module name could not be read, the current folder stands in.
    return slash >= 0 ? folder.Left(slash) : CString(".");
}

CString NewOutputPath() {
    char folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    // With 0 as its number GetTempFileNameA picks an unused name and creates the file, so each
    // host gets its own.
    if (!::GetTempFileNameA(folder, "qvh", 0, file)) return CString();
    return CString(file);
}

// An inheritable handle for the child's standard output and error.
HANDLE OpenOutputFile(const CString& path) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenNullInput() {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// Closes the handle on every way out of a scope. CreateFileA reports failure as
// INVALID_HANDLE_VALUE, not null, so both are skipped.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser() {
        if (handle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};
}  // namespace

std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    // Backslashes are held back until the next character shows their meaning. Before an ordinary
    // character they stay as they are; one before a quote becomes three. A folder ending in one
    // backslash ends in two, so the closing quote is not escaped.
    for (char ch : argument) {
        if (ch == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(ch == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, '\\');  // they stand before the closing quote
    quoted += '"';
    return quoted;
}

// The build puts host.exe at its top and the test programs in folders below it.
CString HostProcess::ProgramPath() {
    CString folder = ModuleFolder();
    // Tries the program's own folder and then up to three above it. When none has the file, the
    // path beside the program is returned, and the start error then names it.
    for (int level = 0; level < 4; ++level) {
        CString candidate = folder + "\\host.exe";
        if (::GetFileAttributesA(candidate) != INVALID_FILE_ATTRIBUTES) return candidate;
        folder += "\\..";
    }
    return ModuleFolder() + "\\host.exe";
}

HostProcess::HostProcess(const CString& name, const CString& dir, bool withParent) : m_outputPath(NewOutputPath()) {
    std::string program = ProgramPath().GetString();
    std::string commandLine = QuoteArgument(program) + " " + QuoteArgument(name.GetString()) + " " + QuoteArgument(dir.GetString());
    if (withParent) commandLine += " --parent";

    // The parent's copies are closed when the constructor ends; the child keeps the handles it
    // inherited.
    HandleCloser output{OpenOutputFile(m_outputPath)};
    HandleCloser input{OpenNullInput()};
    if (output.handle == INVALID_HANDLE_VALUE) {
        m_startError = "cannot create the host's output file";
        return;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.handle == INVALID_HANDLE_VALUE ? nullptr : input.handle;
    startup.hStdOutput = output.handle;
    startup.hStdError = output.handle;
    PROCESS_INFORMATION info = {};
    // CreateProcessA takes a writable buffer; commandLine stays whole for the error text.
    std::string mutableLine = commandLine;
    if (!::CreateProcessA(program.c_str(), &mutableLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        m_startError = "cannot start " + commandLine + " (error " + std::to_string(::GetLastError()) + ")";
        return;
    }
    ::CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
}

HostProcess::~HostProcess() {
    if (m_process) {
        if (Running()) Kill();
        ::CloseHandle(m_process);
    }
    if (!m_outputPath.IsEmpty()) ::DeleteFileA(m_outputPath);
}

// A wait of 0 ms only asks: WAIT_TIMEOUT means the process has not ended.
bool HostProcess::Running() const { return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

bool HostProcess::WaitExit(int timeoutMs) const {
    return m_process && ::WaitForSingleObject(m_process, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

bool HostProcess::Kill(int timeoutMs) {
    if (!m_process) return false;
    // 9 becomes the exit code. m_killed tells that the termination call succeeded, while the
    // return value tells whether the process has gone.
    if (::TerminateProcess(m_process, 9)) m_killed = true;
    return WaitExit(timeoutMs);
}

DWORD HostProcess::ExitCode() const {
    // A host that never started gives the same answer as one still running.
    DWORD code = STILL_ACTIVE;
    if (m_process) ::GetExitCodeProcess(m_process, &code);
    return code;
}

std::string HostProcess::Output() const {
    HandleCloser file{::CreateFileA(m_outputPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr)};
    std::string text;
    if (file.handle == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.handle, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

// Returns the first match: result=true gives true for the key result. The equals sign in the
// prefix keeps a longer key from matching. An empty value and a missing key look alike.
std::string HostProcess::Printed(const char* key) const {
    std::string text = Output();
    std::string prefix = std::string(key) + "=";
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
        at = end + 1;
    }
    return std::string();
}

}  // namespace host_process
