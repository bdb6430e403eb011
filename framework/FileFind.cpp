/*
 * Each new search closes the one before it, and a failed or closed search leaves
 * INVALID_HANDLE_VALUE, on which FindNextFile returns FALSE.
 */
#include "FileFind.h"

BOOL CFileFind::FindFile(const char* path) {
    Close();
    m_hFind = ::FindFirstFileA(path, &m_data);
    return m_hFind != INVALID_HANDLE_VALUE;
}

BOOL CFileFind::FindNextFile() {
    return m_hFind != INVALID_HANDLE_VALUE && ::FindNextFileA(m_hFind, &m_data);
}

void CFileFind::Close() {
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
}
