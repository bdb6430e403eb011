#pragma once
// The system's Open and Save dialogs, as the program's dialogs ask for a file:
// a filter and a title from the string table, a default extension, a folder
// to start in and a name to offer.
#include <windows.h>

#include <string>

struct FileDialogRequest {
    UINT filterId = 0;  // pairs separated by '|' in the string table
    UINT titleId = 0;
    const wchar_t* extension = L"";
    DWORD flags = 0;  // OFN_* beyond the ones every dialog here has
    bool save = false;
    std::wstring startFolder;
    std::wstring name;
};

// The file chosen; false when the user cancelled.
bool AskForFile(HWND owner, const FileDialogRequest& request, std::wstring& path);
