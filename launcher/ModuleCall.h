#pragma once
// Quarnvale.dll's Creat, called as every host calls it: found by its
// decorated name, given strings of the host's library and a host window
// object. The module is the one beside this program, by its full path, never
// one found elsewhere on the search path.
#include <windows.h>

#include <memory>
#include <string>

#include "LibraryLocation.h"

class CreatExport;

class CModuleCall {
public:
    CModuleCall();
    ~CModuleCall();
    CModuleCall(const CModuleCall&) = delete;
    CModuleCall& operator=(const CModuleCall&) = delete;

    bool Found() const;
    const std::wstring& ModulePath() const { return m_modulePath; }

    struct Result {
        bool opened = false;      // what Creat returned
        std::wstring backupPath;  // dir after the call, when the module wrote a backup there
    };
    // Creat(NAME, "", DIR, parent) for a file in a library folder whose path
    // the ANSI code page holds; returns when the module's window has closed.
    Result Open(const CLibraryLocation& location, HWND parent) const;

private:
    std::wstring m_modulePath;
    std::unique_ptr<CreatExport> m_export;
};
