#pragma once
// The system's Open and Save dialogs for sheets (Excel 表格 (*.csv)).
#include <windows.h>

#include <string>

class CSheetFileDialog {
public:
    // Where the sheet of `library` goes: its folder and its name, as .csv at first.
    static bool AskExport(HWND owner, const std::wstring& library, std::wstring& path);
    static bool AskImport(HWND owner, std::wstring& path);
};
