/*
 * Judges a file in stages and stops at the first one that fails. Raw bytes and the size are read
 * through Win32, then SQLite opens the file and answers three small queries, then each required
 * table has its columns checked. A failing helper fills a LibraryVerdict that CheckLibraryFile
 * returns as it is. The size from the first stage is kept to be held against the size SQLite's
 * page count claims.
 */
#include "LibraryCheck.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "FileKind.h"
#include "LibrarySchema.h"
#include "SqliteConnection.h"
#include "sqlite3.h"

namespace {
using schema::RequiredTable;

const size_t kHeaderBytes = 100;  // an SQLite header; Access keeps its signature in the first 20

LibraryVerdict Verdict(LibraryVerdict::Kind kind, const CString& detail = CString()) {
    LibraryVerdict verdict;
    verdict.kind = kind;
    verdict.detail = detail;
    return verdict;
}

// FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call store a new buffer's address in `text`, hence the
// cast and the LocalFree. A code without a message gives an empty string.
CString SystemText(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    CString result = length ? CString::FromUtf16(text, static_cast<int>(length)) : CString();
    if (text) LocalFree(text);
    return result;
}

// A sharing violation comes from opening the file, a lock violation from reading bytes another
// handle has locked.
bool HeldByAnother(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// The file's first bytes and its size. Another program holding the file
// without sharing is waited for as long as SQLite would wait.
bool ReadHeader(const std::wstring& path, std::string& header, long long& size, LibraryVerdict& refusal) {
    DWORD start = GetTickCount();
    HANDLE file;
    for (;;) {
        // Sharing everything lets the open succeed beside a program that is already writing, and
        // does not hinder one that opens the file later.
        file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) break;
        DWORD error = GetLastError();
        // Other errors, such as a missing file, would not pass by waiting, so they end the loop at
        // once.
        if (!HeldByAnother(error)) {
            refusal = Verdict(LibraryVerdict::NotALibrary, SystemText(error));
            return false;
        }
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= static_cast<DWORD>(CSqliteConnection::kBusyTimeoutMs)) {
            refusal = Verdict(LibraryVerdict::Locked, SystemText(error));
            return false;
        }
        Sleep(50);
    }
    FileHandle owned(file);
    LARGE_INTEGER fileSize = {};
    char buffer[kHeaderBytes];
    DWORD got = 0;
    if (!GetFileSizeEx(file, &fileSize) || !ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        DWORD error = GetLastError();
        refusal = Verdict(HeldByAnother(error) ? LibraryVerdict::Locked : LibraryVerdict::NotALibrary, SystemText(error));
        return false;
    }
    // ReadFile also succeeds on a short or empty file, with a smaller `got`, so the caller must
    // test the header's length.
    header.assign(buffer, got);
    size = fileSize.QuadPart;
    return true;
}

LibraryVerdict FromSqliteFailure(sqlite3* db, int rc) {
    // The low byte is the primary code: the extended SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is
    // SQLITE_BUSY.
    int primary = rc & 0xFF;
    CString detail = CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(db)));
    bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return Verdict(locked ? LibraryVerdict::Locked : LibraryVerdict::NotALibrary, detail);
}

// The first required column the table lacks; MissingTable when it has none at all.
bool CheckColumns(sqlite3* db, const RequiredTable& table, LibraryVerdict& verdict) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(raw, 1, table.name, -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) {
        verdict = FromSqliteFailure(db, rc);
        return false;
    }
    std::string names;  // each name followed by a NUL
    bool any = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        any = true;
        const unsigned char* name = sqlite3_column_text(raw, 0);
        if (name) names += reinterpret_cast<const char*>(name);
        names += '\0';
    }
    if (rc != SQLITE_DONE) {
        verdict = FromSqliteFailure(db, rc);
        return false;
    }
    verdict.table = table.shown;
    if (!any) {
        verdict.kind = LibraryVerdict::MissingTable;
        return false;
    }
    for (const char* const* column = table.columns; *column; ++column) {
        bool found = false;
        // Steps from name to name by length plus one: with "sura" and "danw" stored, `at` goes 0,
        // 5, 10 and stops at the size.
        for (size_t at = 0; at < names.size() && !found; at += std::strlen(names.c_str() + at) + 1)
            found = sqlite3_stricmp(names.c_str() + at, *column) == 0;
        if (!found) {
            verdict.kind = LibraryVerdict::MissingColumn;
            verdict.column = *column;
            return false;
        }
    }
    // The name was set for the two Missing verdicts; a table that passes must not leave it behind.
    verdict.table.Empty();
    return true;
}
}  // namespace

LibraryVerdict CheckLibraryFile(const CString& path) {
    std::wstring widePath = path.ToUtf16();
    std::string header;
    long long size = 0;
    LibraryVerdict verdict;
    if (!ReadHeader(widePath, header, size, verdict)) return verdict;
    FileKind kind = KindOfHeader(header);
    if (kind == FileKind::Access) return Verdict(LibraryVerdict::AccessFile);
    if (kind != FileKind::Sqlite || header.size() != kHeaderBytes) return Verdict(LibraryVerdict::NotALibrary);

    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE, a file that vanished since the header was read is not made anew.
    int rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    // A failed open usually still yields a handle, which carries the message and needs closing; it
    // is null only when memory ran out.
    if (rc != SQLITE_OK) return raw ? FromSqliteFailure(raw, rc) : Verdict(LibraryVerdict::NotALibrary);
    sqlite3_busy_timeout(raw, CSqliteConnection::kBusyTimeoutMs);

    long long tables = 0, pageCount = 0, pageSize = 0;
    // Opening does not yet read the database, so a lock or a damaged schema first shows here,
    // after the busy timeout is set.
    if (!SqliteSingleInteger(raw, "SELECT count(*) FROM sqlite_master", tables, rc) ||
        !SqliteSingleInteger(raw, "PRAGMA page_count", pageCount, rc) || !SqliteSingleInteger(raw, "PRAGMA page_size", pageSize, rc))
        return FromSqliteFailure(raw, rc);
    // A file cut short can still open. If it claims 10 pages of 4096 bytes, 40960 in all, a size
    // of 36864 is refused.
    if (pageCount * pageSize > size) return Verdict(LibraryVerdict::NotALibrary, "database disk image is malformed");

    for (const RequiredTable& table : schema::kRequiredTables)
        if (!CheckColumns(raw, table, verdict)) return verdict;
    return Verdict(LibraryVerdict::Usable);
}
