#pragma once
// The commands of qvlib.exe. Exit codes: 0 done, 1 a check found problems,
// 2 bad usage or a file the tool cannot use (nothing is written then).
#include <string>
#include <vector>

#include "Console.h"

class CQvlibCommands {
public:
    explicit CQvlibCommands(CConsole& console) : m_console(console) {}
    int Run(const std::vector<std::wstring>& args);

private:
    int Help();
    int Usage(const std::wstring& message);
    int Refuse(const std::wstring& command, const std::wstring& message);
    // Refuses (exit code 2) when one of the paths names a device; 0 otherwise.
    int RefuseDevices(const std::wstring& command, const std::vector<std::wstring>& paths);
    int Create(const std::vector<std::wstring>& args);
    int Export(const std::vector<std::wstring>& args);
    int ExportCsv(const std::wstring& library, const std::wstring& folder);
    // In QvlibSheetCommands.cpp: the sheet both ways and the printable book.
    int ExportSheet(const std::wstring& library, const std::wstring& sheet);
    int ExportBook(const std::wstring& library, const std::wstring& page);
    int ImportCsv(const std::vector<std::wstring>& args);
    int ImportSheet(const std::wstring& sheet, const std::wstring& library, bool skipRefusedRows);
    int Check(const std::vector<std::wstring>& args);
    int Repair(const std::vector<std::wstring>& args);
    int ImportJet(const std::vector<std::wstring>& args);

    CConsole& m_console;
};
