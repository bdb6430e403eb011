/*
 * Fills one request for library files and passes it to AskForFile; opening and creating differ
 * just in title, flags and the save switch.
 */
#include "LibraryFileDialog.h"

#include <commdlg.h>

#include "FileDialog.h"
#include "resource.h"

namespace {
FileDialogRequest LibraryFile(UINT titleId, DWORD flags, bool save, const std::wstring& startFolder) {
    FileDialogRequest request;
    request.filterId = IDS_FILTER;
    request.titleId = titleId;
    // Given without the dot, as the system's file dialogs expect a default extension.
    request.extension = L"mdb";
    request.flags = flags;
    request.save = save;
    request.startFolder = startFolder;
    return request;
}
}  // namespace

bool CLibraryFileDialog::AskOpen(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    return AskForFile(owner, LibraryFile(IDS_OPEN_TITLE, OFN_FILEMUSTEXIST, false, startFolder), path);
}

bool CLibraryFileDialog::AskNew(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    // No OFN_OVERWRITEPROMPT among the flags: an existing file is reported by the creation step
    // afterwards, not replaced.
    return AskForFile(owner, LibraryFile(IDS_NEW_TITLE, 0, true, startFolder), path);
}
