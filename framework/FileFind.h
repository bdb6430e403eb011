/*
 * Wraps one Win32 search handle and the latest entry read from it: FindFile already loads the
 * first match, and FindNextFile overwrites it with the next.
 */
#pragma once
// Finds files by a path that may name one file exactly.
#include <windows.h>

#include "CString.h"

class CFileFind {
public:
    CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_data() {}
    ~CFileFind() { Close(); }
    // A copy would close the same search handle twice.
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(const char* path);
    BOOL FindNextFile();
    CString GetFileName() const { return CString(m_data.cFileName); }
    BOOL IsDirectory() const { return (m_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    void Close();

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_data;
};
