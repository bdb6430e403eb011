/*
 * Walks the first pageCount pages of a database file in blocks of up to 1 MiB, shows each page but
 * the lock page to a census and, when a target is given, writes the same bytes there. Both public
 * functions open their files and share PassPages; a null target makes the pass read-only. Both
 * files advance by their own file pointers, so the lock page is skipped in one and filled in the
 * other to keep them in step. The first failing call ends the pass with false.
 */
#include "PageFileCopy.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BtreePageCensus.h"

namespace {
// Large enough that the calls cost nothing beside the bytes; small beside the
// page cache the window may use.
const DWORD kStepBytes = 1 << 20;
const long long kLockByteOffset = 0x40000000LL;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};
using File = std::unique_ptr<void, HandleCloser>;

// A failed open becomes null, so callers can test the File itself.
File OpenFile(const CString& path, DWORD access, DWORD share, DWORD disposition) {
    HANDLE handle = ::CreateFileW(path.ToUtf16().c_str(), access, share, nullptr, disposition, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return File(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A read may bring fewer bytes than asked, so it repeats; zero bytes means the file ended early
// and fails.
bool ReadWhole(HANDLE file, char* into, DWORD bytes) {
    while (bytes > 0) {
        DWORD got = 0;
        if (!::ReadFile(file, into, bytes, &got, nullptr) || got == 0) return false;
        into += got;
        bytes -= got;
    }
    return true;
}

bool WriteWhole(HANDLE file, const char* from, DWORD bytes) {
    DWORD wrote = 0;
    return ::WriteFile(file, from, bytes, &wrote, nullptr) && wrote == bytes;
}

// Page numbers start at 1: with 4096-byte pages, offset 8192 is page 3. firstByte must lie on a
// page boundary.
void ShowPages(CBtreePageCensus& census, long long firstByte, const char* bytes, DWORD length, int pageSize) {
    for (DWORD at = 0; at < length; at += pageSize)
        census.Take((firstByte + at) / pageSize + 1, reinterpret_cast<const unsigned char*>(bytes + at));
}

bool Skip(HANDLE file, long long bytes) {
    LARGE_INTEGER distance;
    distance.QuadPart = bytes;
    return ::SetFilePointerEx(file, distance, nullptr, FILE_CURRENT) != FALSE;
}

// `target` null: the pages are read only.
bool PassPages(HANDLE source, HANDLE target, long long pageCount, int pageSize, CBtreePageCensus& census) {
    if (pageSize <= 0 || pageCount < 0) return false;
    const long long total = pageCount * pageSize;
    const long long lockPageStart = kLockByteOffset / pageSize * pageSize;
    std::vector<char> buffer(std::max<DWORD>(kStepBytes, pageSize));
    long long done = 0;
    while (done < total) {
        if (done == lockPageStart) {
            std::fill(buffer.begin(), buffer.begin() + pageSize, 0);
            if (!Skip(source, pageSize) || (target && !WriteWhole(target, buffer.data(), pageSize))) return false;
            done += pageSize;
            continue;
        }
        long long end = std::min(total, done + static_cast<long long>(buffer.size()));
        // A block ends where the lock page begins, so done lands on it exactly and the equality
        // test above catches it.
        if (done < lockPageStart) end = std::min(end, lockPageStart);
        DWORD bytes = static_cast<DWORD>(end - done);
        if (!ReadWhole(source, buffer.data(), bytes) || (target && !WriteWhole(target, buffer.data(), bytes))) return false;
        ShowPages(census, done, buffer.data(), bytes, pageSize);
        done = end;
    }
    return true;
}
}  // namespace

bool CopyDatabasePages(const CString& from, const CString& to, long long pageCount, int pageSize, CBtreePageCensus& census) {
    File source = OpenFile(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    File target = OpenFile(to, GENERIC_WRITE, 0, CREATE_ALWAYS);
    return source && target && PassPages(source.get(), target.get(), pageCount, pageSize, census) &&
           ::FlushFileBuffers(target.get()) != FALSE;
}

bool ReadDatabasePages(const CString& path, long long pageCount, int pageSize, CBtreePageCensus& census) {
    // Unlike the copy, this open fails while another handle has the file open for writing.
    File source = OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    return source && PassPages(source.get(), nullptr, pageCount, pageSize, census);
}
