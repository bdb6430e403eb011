/*
 * Clears a backup folder of interrupted backups' temporary files. A wildcard search offers
 * candidates, IsBackupLeftoverName checks each name exactly, and the last write time spares newer
 * files.
 */
#include "BackupLeftovers.h"

#include <cstring>

const char kBackupTemporaryPrefix[] = "qvb";

bool IsBackupLeftoverName(const char* name) {
    size_t prefix = strlen(kBackupTemporaryPrefix);
    if (_strnicmp(name, kBackupTemporaryPrefix, prefix) != 0) return false;
    const char* digits = name + prefix;
    size_t count = strspn(digits, "0123456789abcdefABCDEF");
    // One to four hex digits must follow the prefix: "qvb1A2F.tmp-journal" has four and passes,
    // "qvb12345.tmp" has five and is refused.
    if (count == 0 || count > 4) return false;
    const char* rest = digits + count;
    return _stricmp(rest, ".tmp") == 0 || _stricmp(rest, ".tmp-journal") == 0;
}

// Wide calls: the folder's length is counted in characters, not code-page bytes.
void RemoveBackupLeftovers(const CString& folder, const FILETIME& started) {
    std::wstring wideFolder = folder.ToUtf16() + L"\\";
    std::wstring pattern = wideFolder + CString(kBackupTemporaryPrefix).ToUtf16() + L"*.tmp*";
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!IsBackupLeftoverName(CString::FromUtf16(found.cFileName))) continue;
        // A file written at or after the start time is kept, as it may belong to a backup now
        // under way.
        if (::CompareFileTime(&found.ftLastWriteTime, &started) >= 0) continue;
        ::DeleteFileW((wideFolder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}
