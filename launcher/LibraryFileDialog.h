#pragma once
// The system's Open and Save dialogs for library files (定额库 (*.mdb)),
// starting in the given folder.
#include <windows.h>

#include <string>

class CLibraryFileDialog {
public:
    // The file chosen; false when the user cancelled.
    static bool AskOpen(HWND owner, const std::wstring& startFolder, std::wstring& path);
    // Where a new library goes; the dialog does not offer to replace a file.
    static bool AskNew(HWND owner, const std::wstring& startFolder, std::wstring& path);
};
