#include "BackupLeftovers.h"

#include <cstring>

const char kBackupTemporaryPrefix[] = "qvb";

bool IsBackupLeftoverName(const char* name) {
    size_t prefix = strlen(kBackupTemporaryPrefix);
    if (_strnicmp(name, kBackupTemporaryPrefix, prefix) != 0) return false;
    const char* digits = name + prefix;
    size_t count = strspn(digits, "0123456789abcdefABCDEF");
    if (count == 0 || count > 4) return false;
    const char* rest = digits + count;
    return _stricmp(rest, ".tmp") == 0 || _stricmp(rest, ".tmp-journal") == 0;
}

void RemoveBackupLeftovers(const CString& folder, const FILETIME& started) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(folder + "\\" + kBackupTemporaryPrefix + "*.tmp*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!IsBackupLeftoverName(found.cFileName)) continue;
        if (::CompareFileTime(&found.ftLastWriteTime, &started) >= 0) continue;
        ::DeleteFileA(folder + "\\" + found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}
