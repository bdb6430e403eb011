/*
 * Builds the system's Open or Save dialog from a request and returns the chosen path, leaving the
 * caller's path alone on cancel.
 */
#include "FileDialog.h"

#include <commdlg.h>

#include <vector>

#include "LauncherText.h"

namespace {
// The filter's pairs are separated by '|' in the string table and by NULs in the dialog.
std::wstring Filter(UINT id) {
    std::wstring filter = LauncherText(id);
    for (wchar_t& ch : filter)
        if (ch == L'|') ch = L'\0';
    // The list must end in two NULs; c_str() supplies the second: "A|*.a" becomes A, NUL, *.a,
    // NUL, NUL.
    return filter + L'\0';
}
}  // namespace

bool AskForFile(HWND owner, const FileDialogRequest& request, std::wstring& path) {
    std::vector<wchar_t> buffer(32768, L'\0');
    // Copies at most 32767 characters, so the zero-filled buffer keeps its closing NUL.
    request.name.copy(buffer.data(), buffer.size() - 1);
    std::wstring filter = Filter(request.filterId), title = LauncherText(request.titleId);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrInitialDir = request.startFolder.empty() ? nullptr : request.startFolder.c_str();
    dialog.lpstrDefExt = request.extension;
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory.
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | request.flags;
    BOOL chosen = request.save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen) return false;
    path.assign(buffer.data());
    return !path.empty();
}
