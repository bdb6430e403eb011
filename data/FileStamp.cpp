/*
 * Takes a fingerprint of a SQLite file from the disk and compares two of them. Read gets the
 * file's size, write time, header counters and first page through one handle; the header comes
 * first because it holds the page size. RewrittenInPlace then needs two such stamps, the earlier
 * one first.
 */
#include "FileStamp.h"

#include <vector>

namespace {
const DWORD kHeaderBytes = 100;

// SQLite stores its header numbers high byte first: 00 00 01 02 gives 258.
unsigned long BigEndian(const unsigned char* bytes) {
    return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
           (static_cast<unsigned long>(bytes[2]) << 8) | bytes[3];
}

// The page size as the header gives it (1 stands for 65536).
DWORD PageSize(const unsigned char* header) {
    DWORD size = (static_cast<DWORD>(header[16]) << 8) | header[17];
    return size == 1 ? 65536 : size;
}

unsigned long Fnv1a(const unsigned char* bytes, DWORD count) {
    // The 32-bit unsigned long of Windows lets the product wrap, as FNV-1a expects.
    unsigned long hash = 2166136261u;
    for (DWORD i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}
}  // namespace

bool FileStamp::Read(const std::wstring& path, FileStamp& stamp) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    std::vector<unsigned char> page(kHeaderBytes);
    DWORD got = 0;
    // A file shorter than the header has no stamp, and `stamp` keeps its old values.
    bool ok = GetFileInformationByHandle(file, &info) && ReadFile(file, page.data(), kHeaderBytes, &got, nullptr) && got == kHeaderBytes;
    if (ok) {
        DWORD pageSize = PageSize(page.data());
        if (pageSize > kHeaderBytes) {
            page.resize(pageSize);
            DWORD more = 0;
            // Goes on at byte 100, where the first read stopped: 3996 more bytes for a 4096-byte
            // page. The buffer is then cut to what arrived, so padding does not enter the
            // checksum.
            ok = ReadFile(file, page.data() + kHeaderBytes, pageSize - kHeaderBytes, &more, nullptr);
            page.resize(kHeaderBytes + more);
        }
    }
    CloseHandle(file);
    if (!ok) return false;
    stamp.changeCounter = BigEndian(&page[24]);
    stamp.pageCount = BigEndian(&page[28]);
    stamp.size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.lastWrite = info.ftLastWriteTime;
    stamp.firstPageSum = Fnv1a(page.data(), static_cast<DWORD>(page.size()));
    return true;
}

bool FileStamp::RewrittenInPlace(const FileStamp& seen, const FileStamp& now) {
    // A change through SQLite (this program's or another's) counts up.
    if (seen.changeCounter != now.changeCounter) return false;
    return seen.pageCount != now.pageCount || seen.size != now.size || seen.firstPageSum != now.firstPageSum ||
           CompareFileTime(&seen.lastWrite, &now.lastWrite) != 0;
}
