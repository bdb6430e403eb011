#pragma once
// Opening a library file as a user asks for it: the file is checked before
// the module sees it, and whatever keeps Creat from opening it is told in a
// message box with the file's path, or put right with the user's consent (a
// copy into a 定额库 folder). An Access file is opened where it lies or
// converted, as the user chooses. Then the
// module's window runs; this returns when it has closed.
#include <windows.h>

#include <string>

#include "ModuleCall.h"

class CLibraryOpener {
public:
    CLibraryOpener(const CModuleCall& module, HWND owner) : m_module(module), m_owner(owner) {}

    struct Outcome {
        enum Kind { Opened, NotOpened } kind = NotOpened;
        std::wstring library;     // the file the window showed (after a copy or conversion: the new one)
        std::wstring backupPath;  // where the module wrote the backup, when it did
        std::wstring note;        // for the status line when nothing was opened
    };
    Outcome Open(const std::wstring& path);

private:
    Outcome Refuse(UINT textId, const std::wstring& path, const std::wstring& detail = std::wstring());
    Outcome OpenUsable(const CLibraryLocation& location);
    Outcome CopyAndOpen(const CLibraryLocation& location);
    Outcome OpenAccess(const CLibraryLocation& location);
    Outcome ConvertAccess(const CLibraryLocation& location, const std::wstring& target);
    Outcome CallModule(const std::wstring& path);

    const CModuleCall& m_module;
    HWND m_owner;
};
