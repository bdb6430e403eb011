#pragma once
// Runs the real qvlib.exe as a user does, and reads library files back.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../../framework/CString.h"

namespace qvlib {
struct Outcome {
    int exitCode = -1;
    std::string out;  // as written: redirected, UTF-8 unless --encoding gbk
    std::string err;
};

// Runs qvlib.exe (beside the test program) with the arguments, waiting at
// most `timeoutMs`; a program that does not end fails the test and is
// stopped. `whileRunning`, when given, is called with the process once it has
// started (to watch it, or to kill it as a user or a power cut would).
Outcome Run(const std::vector<CString>& args, const std::function<void(HANDLE process)>& whileRunning = nullptr,
            int timeoutMs = 60000);
// The same with arguments the ANSI code page cannot hold.
Outcome RunWide(const std::vector<std::wstring>& args, const std::function<void(HANDLE process)>& whileRunning = nullptr,
                int timeoutMs = 60000);

// Paths of the source tree, as Windows paths.
CString SourcePath(const char* relative);
CString JetFixture(const char* name);  // tests/fixtures/jet/<name>
// The Access file written by Access itself (tests/fixtures), no quota library.
CString AccessMadeSample();

// A table's columns ("column NAME TYPE") and rows ("row|I:1|T:text|R:0.5|N")
// in stored order, in the form of the fixtures' .expected files (UTF-8).
std::vector<std::string> DumpTable(const CString& library, const char* table);
// The lines of a fixture's .expected file for one table.
std::vector<std::string> ExpectedTable(const char* fixture, const char* table);
std::vector<std::string> ExpectedSkippedTables(const char* fixture);

// Runs SQL on a library file (statements may use char() for any character).
void ExecSql(const CString& library, const std::string& utf8Sql);
std::string Utf8(const CString& gbk);
std::string Gbk(const std::string& utf8);
}  // namespace qvlib
