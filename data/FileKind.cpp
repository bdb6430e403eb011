/*
 * Tells a file's kind from its opening bytes: KindOfFile settles what needs no reading, then hands
 * at most 32 bytes to KindOfHeader.
 */
#include "FileKind.h"

#include <windows.h>

FileKind KindOfHeader(const std::string& header) {
    // The signature's sixteenth byte is a NUL, so the length is given; a plain literal would end
    // before it.
    if (header.size() >= 16 && header.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) return FileKind::Sqlite;
    // Jet (Access 97 to 2003) and ACE (Access 2007 on) databases.
    if (header.size() >= 19 && (header.compare(4, 15, "Standard Jet DB") == 0 || header.compare(4, 15, "Standard ACE DB") == 0))
        return FileKind::Access;
    return FileKind::Other;
}

FileKind KindOfFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Other;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::Unreadable;
    char head[32] = {};
    DWORD got = 0;
    // A short file gives just the bytes it has, and an empty one an empty header, which is Other.
    ReadFile(file, head, sizeof head, &got, nullptr);
    CloseHandle(file);
    return KindOfHeader(std::string(head, got));
}
