#include "DatabaseCopy.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "SqliteConnection.h"
#include "sqlite3.h"

namespace {
// How long the copy waits for another program's write transaction to end.
const int kSourceBusyTimeoutMs = 5000;

using Database = std::unique_ptr<sqlite3, SqliteCloser>;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

DatabaseCopyOutcome Outcome(DatabaseCopyOutcome::Kind kind, const CString& detail) {
    DatabaseCopyOutcome outcome;
    outcome.kind = kind;
    outcome.detail = detail;
    return outcome;
}

DatabaseCopyOutcome FailureOf(sqlite3* db, int rc) {
    CString detail = db ? CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(db))) : CString("out of memory");
    return Outcome(IsDamage(rc) ? DatabaseCopyOutcome::SourceDamaged : DatabaseCopyOutcome::Failed, detail);
}

bool OpenDatabase(const CString& path, int flags, Database& db, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &raw, flags, nullptr);
    db.reset(raw);
    return rc == SQLITE_OK;
}

// Findings about stored values rather than the file's structure (a NULL in
// a NOT NULL column, a number in a TEXT column, ...): a library holding such
// values, as imported ones may, is odd but not damaged.
bool IsValueFinding(const CString& finding) {
    static const char* const kValueFindings[] = {"NULL value in ", "NUMERIC value in ", "TEXT value in ", "non-",
                                                 "CHECK constraint failed in "};
    for (const char* prefix : kValueFindings)
        if (strncmp(finding, prefix, strlen(prefix)) == 0) return true;
    return false;
}

// PRAGMA quick_check reads every page and b-tree of the copy (each page's
// format, the cells, their order, the free list, pages used twice or never)
// and then the values of each row; only the first part tells whether the
// copy is sound. It leaves out integrity_check's look-up of every row in
// each index, which costs a multiple of the copy itself: the pages it would
// read are checked already. The copy holds every page the library counted.
DatabaseCopyOutcome CheckStructure(sqlite3* db, int sourcePages) {
    long long pages = -1;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
        pages = sqlite3_column_int64(raw, 0);
    sqlite3_finalize(raw);
    if (pages != sourcePages) return Outcome(DatabaseCopyOutcome::Failed, CString("the copy does not hold every page"));
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        CString finding = CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_column_text16(raw, 0)));
        if (finding != "ok" && !IsValueFinding(finding)) return Outcome(DatabaseCopyOutcome::SourceDamaged, finding);
    }
    // A row value that cannot be computed (a generated column, say) stops
    // the value checks, which come after the structure's.
    if (rc != SQLITE_DONE && (IsDamage(rc) || (rc & 0xFF) == SQLITE_NOMEM || (rc & 0xFF) == SQLITE_IOERR))
        return FailureOf(db, rc);
    return Outcome(DatabaseCopyOutcome::Copied, CString());
}

bool FlushToDisk(const CString& path) {
    HANDLE file = ::CreateFileW(path.ToUtf16().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool flushed = ::FlushFileBuffers(file) != FALSE;
    ::CloseHandle(file);
    return flushed;
}
}  // namespace

DatabaseCopyOutcome CopyDatabaseChecked(const CString& from, const CString& to) {
    Database source, target;
    int rc = SQLITE_OK;
    // Read and write: a read-only connection could not roll back a journal
    // left by a program that ended in the middle of a write.
    if (!OpenDatabase(from, SQLITE_OPEN_READWRITE, source, rc)) return FailureOf(source.get(), rc);
    sqlite3_busy_timeout(source.get(), kSourceBusyTimeoutMs);
    if (!OpenDatabase(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, target, rc)) return FailureOf(target.get(), rc);
    // The copy is a file of its own that replaces the backup only once it is
    // checked whole: a journal and a sync at every step would guard nothing.
    // It reaches the disk once, before the rename (FlushToDisk).
    sqlite3_exec(target.get(), "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(target.get(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);

    int sourcePages = -1;
    {
        std::unique_ptr<sqlite3_backup, BackupFinisher> backup(sqlite3_backup_init(target.get(), "main", source.get(), "main"));
        if (!backup) return FailureOf(target.get(), sqlite3_errcode(target.get()));
        // All pages in one step, under one read transaction of the source; a
        // busy source has already been waited for by its busy handler.
        rc = sqlite3_backup_step(backup.get(), -1);
        sourcePages = sqlite3_backup_pagecount(backup.get());
    }
    if (rc != SQLITE_DONE)
        return Outcome(IsDamage(rc) ? DatabaseCopyOutcome::SourceDamaged : DatabaseCopyOutcome::Failed, CString(sqlite3_errstr(rc)));
    DatabaseCopyOutcome checked = CheckStructure(target.get(), sourcePages);
    target.reset();
    if (checked.kind == DatabaseCopyOutcome::Copied && !FlushToDisk(to))
        return Outcome(DatabaseCopyOutcome::Failed, CString("the copy cannot be written to the disk"));
    return checked;
}
