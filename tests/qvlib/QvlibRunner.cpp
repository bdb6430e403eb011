/*
 * Starts qvlib.exe as a separate process with its output sent to temporary files, and turns
 * library files and the fixtures' .expected files into lines of text that tests can compare
 * directly. Run widens its arguments and hands over to RunWide, which starts the program, lets the
 * caller's callback act on it, waits, and reads the output only after the process has ended.
 * DumpTable writes rows in the notation that ExpectedTable reads, so a change to the escaping or
 * number format here must be matched in the fixtures.
 */
#include "QvlibRunner.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "../support/LibraryFixture.h"
#include "sqlite3.h"

namespace qvlib {
namespace {
// Keeps an argument with spaces in one piece; a quote inside it is written as \", so a"b becomes
// "a\"b".
std::wstring Quote(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    for (wchar_t ch : arg) {
        if (ch == L'"') quoted += L'\\';
        quoted += ch;
    }
    return quoted + L"\"";
}

std::wstring ProgramDir() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    return dir.substr(0, dir.find_last_of(L'\\'));
}

std::string ReadAll(HANDLE file) {
    // The child wrote through an inherited handle that shares this one's file position, which now
    // stands at the end. Without the rewind nothing would be read.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

// Files rather than pipes: a pipe nobody reads while the runner waits would fill up and block the
// child. The handle must be inheritable to serve as the child's output, and the file goes when the
// last handle to it closes.
HANDLE TempFile() {
    wchar_t dir[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"qvo", 0, name);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // GetTempFileNameW has already created the file to reserve its name, so CREATE_NEW would fail
    // here.
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// Takes a path that starts at / and expects that root as drive Z:, so /src/demo becomes
// Z:\src\demo.
CString WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    return CString(path.c_str());
}

std::string RealText(double value) {
    char buffer[64];
    // Takes the fewest digits that read back as the same double; 17 are enough for every finite
    // one. 0.1 is settled at 15, while 0.1 + 0.2 needs 17 and gives 0.30000000000000004.
    for (int digits = 15; digits <= 17; ++digits) {
        snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (strtod(buffer, nullptr) == value) break;
    }
    std::string text(buffer);
    // As Java writes a double: always with a fraction.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

// Keeps a row on one line and its fields apart: a|b becomes a\pb. The backslash is doubled, so a
// stored \p cannot be taken for an escaped bar.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\\') out += "\\\\";
        else if (ch == '|') out += "\\p";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else out += ch;
    }
    return out;
}

std::vector<std::string> ExpectedLines(const char* fixture) {
    std::vector<std::string> lines;
    std::string path = std::string(QV_SOURCE_DIR) + "/tests/fixtures/jet/" + fixture;
    // Binary mode leaves line ends and other bytes as they are in the file.
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    // A missing or empty file fails the test here instead of passing as a table with no rows.
    EXPECT_FALSE(lines.empty()) << "no expected rows in " << path;
    return lines;
}
}  // namespace

std::string Utf8(const CString& gbk) {
    std::wstring wide = gbk.ToUtf16();
    // WideCharToMultiByte treats a length of zero as an error, so empty text is answered before
    // the call.
    if (wide.empty()) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

std::string Gbk(const std::string& utf8) {
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
    return CString::FromUtf16(wide.c_str(), units).GetString();
}

Outcome Run(const std::vector<CString>& args, const std::function<void(HANDLE process)>& whileRunning, int timeoutMs) {
    std::vector<std::wstring> wide;
    for (const CString& arg : args) wide.push_back(arg.ToUtf16());
    return RunWide(wide, whileRunning, timeoutMs);
}

Outcome RunWide(const std::vector<std::wstring>& args, const std::function<void(HANDLE process)>& whileRunning, int timeoutMs) {
    Outcome outcome;
    std::wstring command = Quote(ProgramDir() + L"\\qvlib.exe");
    for (const std::wstring& arg : args) command += L" " + Quote(arg);
    HANDLE out = TempFile(), err = TempFile();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer. The TRUE
    // lets the child inherit the two output handles. If the start fails, exitCode keeps its
    // default of -1.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start qvlib.exe";
        CloseHandle(out);
        CloseHandle(err);
        return outcome;
    }
    // The callback runs on this thread before the wait, so the time it takes is not counted in
    // timeoutMs.
    if (whileRunning) whileRunning(process.hProcess);
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "qvlib.exe did not end within " << timeoutMs << " ms";
        // A process stopped here reports 99, so the caller still gets an outcome along with the
        // failure.
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome.exitCode = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    CloseHandle(out);
    CloseHandle(err);
    return outcome;
}

CString SourcePath(const char* relative) { return WindowsPath(std::string(QV_SOURCE_DIR) + "/" + relative); }
CString JetFixture(const char* name) { return SourcePath((std::string("tests/fixtures/jet/") + name).c_str()); }

CString AccessMadeSample() { return SourcePath("tests/fixtures/access2000-made-by-access.mdb"); }

std::vector<std::string> DumpTable(const CString& library, const char* table) {
    std::vector<std::string> lines;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(Utf8(library).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << library.GetString();
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(raw);
        return lines;
    }
    // Closes the connection on every return below. The statement is finalized before that, because
    // sqlite3_close refuses a connection with statements still open.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT * FROM [") + table + "]";
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(raw);
        return lines;
    }
    int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        const char* type = sqlite3_column_decltype(statement, c);
        std::string declared = type ? type : "";
        // Whatever follows INTEGER in the declaration is left out of the comparison.
        if (declared.find("INTEGER") == 0) declared = "INTEGER";
        lines.push_back(std::string("column ") + sqlite3_column_name(statement, c) + " " + declared);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string line = "row";
        for (int c = 0; c < columns; ++c) {
            // Goes by the type of the stored value, not the column's declaration: SQLite can keep
            // text in an INTEGER column, and it then shows as T: rather than I:.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL: line += "|N"; break;
            case SQLITE_INTEGER: line += "|I:" + std::to_string(sqlite3_column_int64(statement, c)); break;
            case SQLITE_FLOAT: line += "|R:" + RealText(sqlite3_column_double(statement, c)); break;
            default:
                line += "|T:" + Escaped(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                    static_cast<size_t>(sqlite3_column_bytes(statement, c))));
            }
        }
        lines.push_back(line);
    }
    sqlite3_finalize(statement);
    return lines;
}

std::vector<std::string> ExpectedTable(const char* fixture, const char* table) {
    std::vector<std::string> lines, all = ExpectedLines((std::string(fixture) + ".expected").c_str());
    bool inside = false;
    for (const std::string& line : all) {
        // Each "table " line opens or closes the section: for ysdek, "table index" turns it off
        // and "table ysdek" turns it on. The heading itself is not returned.
        if (line.compare(0, 6, "table ") == 0) inside = line == std::string("table ") + table;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ExpectedSkippedTables(const char* fixture) {
    std::vector<std::string> names;
    for (const std::string& line : ExpectedLines((std::string(fixture) + ".expected").c_str()))
        if (line.compare(0, 8, "skipped ") == 0) names.push_back(line.substr(8));
    return names;
}

void ExecSql(const CString& library, const std::string& utf8Sql) {
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a wrong path is not turned into a new, empty library.
    sqlite3_open_v2(Utf8(library).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    if (sqlite3_exec(raw, utf8Sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << (error ? error : "?") << "\n" << utf8Sql;
    // The message is allocated by SQLite; after a success it is null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(raw);
}
}  // namespace qvlib
