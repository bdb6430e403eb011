#include "LibraryFileDialog.h"

#include <commdlg.h>

#include <vector>

#include "LauncherText.h"
#include "resource.h"

namespace {
// The filter's pairs are separated by '|' in the string table and by NULs in the dialog.
std::wstring Filter() {
    std::wstring filter = LauncherText(IDS_FILTER);
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    return filter + L'\0';
}

bool Ask(HWND owner, UINT titleId, DWORD flags, bool save, const std::wstring& startFolder, std::wstring& path) {
    std::vector<wchar_t> buffer(32768, L'\0');
    std::wstring filter = Filter(), title = LauncherText(titleId);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
    dialog.lpstrDefExt = L"mdb";
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | flags;
    BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen) return false;
    path.assign(buffer.data());
    return !path.empty();
}
}  // namespace

bool CLibraryFileDialog::AskOpen(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    return Ask(owner, IDS_OPEN_TITLE, OFN_FILEMUSTEXIST, false, startFolder, path);
}

bool CLibraryFileDialog::AskNew(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    return Ask(owner, IDS_NEW_TITLE, 0, true, startFolder, path);
}
