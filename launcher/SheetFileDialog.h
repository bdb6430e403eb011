#pragma once
// The system's Open and Save dialogs for sheets (Excel 表格 (*.csv)).
#include <windows.h>

#include <string>

class CSheetFileDialog {
public:
    // Where the sheet of `library` goes: its folder and its name, as .csv at first.
    static bool AskExport(HWND owner, const std::wstring& library, std::wstring& path);
    // A sheet to add, the dialog starting in `startFolder`.
    static bool AskImport(HWND owner, const std::wstring& startFolder, std::wstring& path);
};
