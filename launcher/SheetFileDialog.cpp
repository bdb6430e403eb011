#include "SheetFileDialog.h"

#include <commdlg.h>

#include <vector>

#include "LauncherText.h"
#include "resource.h"

namespace {
std::wstring Filter() {
    std::wstring filter = LauncherText(IDS_SHEET_FILTER);
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    return filter + L'\0';
}

bool Ask(HWND owner, UINT titleId, DWORD flags, bool save, const std::wstring& folder, const std::wstring& name, std::wstring& path) {
    std::vector<wchar_t> buffer(32768, L'\0');
    name.copy(buffer.data(), buffer.size() - 1);
    std::wstring filter = Filter(), title = LauncherText(titleId);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | flags;
    BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen) return false;
    path.assign(buffer.data());
    return !path.empty();
}
}  // namespace

bool CSheetFileDialog::AskExport(HWND owner, const std::wstring& library, std::wstring& path) {
    size_t slash = library.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : library.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? library : library.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return Ask(owner, IDS_EXPORT_SHEET_TITLE, OFN_OVERWRITEPROMPT, true, folder, name + L".csv", path);
}

bool CSheetFileDialog::AskImport(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    return Ask(owner, IDS_IMPORT_SHEET_TITLE, OFN_FILEMUSTEXIST, false, startFolder, std::wstring(), path);
}
