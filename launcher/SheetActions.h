#pragma once
// 导出到 Excel… and 从 Excel 导入… for a library of the recent list: the
// file dialog, then the same core as qvlib export --csv and import-csv, the
// outcome told in a message box or the status line.
#include <windows.h>

#include <string>

class CSheetActions {
public:
    explicit CSheetActions(HWND owner) : m_owner(owner) {}
    // Each gives the status line's text; empty when the user cancelled.
    std::wstring Export(const std::wstring& library);
    std::wstring Import(const std::wstring& library);

private:
    HWND m_owner;
};
