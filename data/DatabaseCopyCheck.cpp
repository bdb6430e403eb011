/*
 * Checks a finished copy in steps, each resting on the one before: the raw header and file size,
 * then SQLite's own page count, then the schema's root pages, which are handed to the census. The
 * first step that disagrees ends the check. A mismatch found here counts as source damage, while
 * an SQLite failure is sorted by its result code.
 */
#include "DatabaseCopyCheck.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SqliteConnection.h"
#include "sqlite3.h"

namespace {
using Database = std::unique_ptr<sqlite3, SqliteCloser>;

DatabaseCopyOutcome Outcome(DatabaseCopyOutcome::Kind kind, const CString& detail) {
    DatabaseCopyOutcome outcome;
    outcome.kind = kind;
    outcome.detail = detail;
    return outcome;
}

DatabaseCopyOutcome Damaged(const char* what) { return Outcome(DatabaseCopyOutcome::SourceDamaged, CString(what)); }

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in their low byte: 267 & 0xFF is 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file's first 100 bytes: the magic text and the page size.
bool HeaderFits(const CString& path, int pageSize, long long pages) {
    HANDLE file = ::CreateFileW(path.ToUtf16().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    unsigned char header[100] = {};
    DWORD got = 0;
    LARGE_INTEGER size = {};
    bool read = ::ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header && ::GetFileSizeEx(file, &size);
    ::CloseHandle(file);
    // Sixteen bytes take in the literal's closing zero, which is part of the magic text.
    if (!read || memcmp(header, "SQLite format 3", 16) != 0) return false;
    // The size is stored high byte first, so 0x10 0x00 is 4096. 65536 does not fit in two bytes
    // and is stored as 1.
    int stored = (header[16] << 8) | header[17];
    if (stored == 1) stored = 65536;
    return stored == pageSize && size.QuadPart == pages * pageSize;
}

// The root page of every table and index the copy's schema names.
bool RootPages(sqlite3* db, std::vector<int64_t>& roots, int& rc) {
    sqlite3_stmt* raw = nullptr;
    // Views and triggers have no b-tree of their own, and the condition leaves them out.
    rc = sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE rootpage > 0", -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) return false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) roots.push_back(sqlite3_column_int64(raw, 0));
    if (rc != SQLITE_DONE) return false;
    // A finished loop leaves SQLITE_DONE in rc, which callers would not take for success.
    rc = SQLITE_OK;
    return true;
}
}  // namespace

DatabaseCopyOutcome DatabaseFailure(sqlite3* db, int rc) {
    CString detail = db ? CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(db))) : CString(sqlite3_errstr(rc));
    return Outcome(IsDamage(rc) ? DatabaseCopyOutcome::SourceDamaged : DatabaseCopyOutcome::Failed, detail);
}

DatabaseCopyOutcome CheckDatabaseCopy(const CString& path, long long pages, int pageSize, const CBtreePageCensus& census) {
    if (!HeaderFits(path, pageSize, pages)) return Damaged("the copy's header or size does not fit its pages");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before rc is tested, because a failed open can still return a handle that must be
    // closed and that holds the error message.
    Database db(raw);
    if (rc != SQLITE_OK) return DatabaseFailure(raw, rc);
    long long counted = -1;
    if (!SqliteSingleInteger(raw, "PRAGMA page_count", counted, rc)) return DatabaseFailure(raw, rc);
    if (counted != pages) return Damaged("the copy does not hold every page");
    std::vector<int64_t> roots;
    if (!RootPages(raw, roots, rc)) return DatabaseFailure(raw, rc);
    if (!census.Holds(roots)) return Damaged("a page of a b-tree is not a sound b-tree page");
    return Outcome(DatabaseCopyOutcome::Copied, CString());
}
