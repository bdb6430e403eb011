#include "DatabaseCopy.h"

#include <windows.h>

#include <memory>

#include "DatabaseCopyCheck.h"
#include "PageFileCopy.h"
#include "SqliteConnection.h"
#include "sqlite3.h"

namespace {
// How long the copy waits for another program's write transaction to end.
const int kSourceBusyTimeoutMs = 5000;

using Database = std::unique_ptr<sqlite3, SqliteCloser>;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

DatabaseCopyOutcome Failed(const char* detail) {
    DatabaseCopyOutcome outcome;
    outcome.kind = DatabaseCopyOutcome::Failed;
    outcome.detail = CString(detail);
    return outcome;
}

bool OpenDatabase(const CString& path, int flags, Database& db, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(SqliteFileName(path).c_str(), &raw, flags, nullptr);
    db.reset(raw);
    return rc == SQLITE_OK;
}

bool InWalMode(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) != SQLITE_OK) return false;
    StatementHandle statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return false;
    const unsigned char* mode = sqlite3_column_text(raw, 0);
    return mode && sqlite3_stricmp(reinterpret_cast<const char*>(mode), "wal") == 0;
}

bool FlushToDisk(const CString& path) {
    HANDLE file = ::CreateFileW(path.ToUtf16().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool flushed = ::FlushFileBuffers(file) != FALSE;
    ::CloseHandle(file);
    return flushed;
}

// A library another program turned to WAL keeps committed pages in its -wal
// file: SQLite's own backup reads them from there.
DatabaseCopyOutcome CopyThroughSqlite(sqlite3* source, const CString& to, long long& pages) {
    Database target;
    int rc = SQLITE_OK;
    if (!OpenDatabase(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, target, rc)) return DatabaseFailure(target.get(), rc);
    sqlite3_exec(target.get(), "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(target.get(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    std::unique_ptr<sqlite3_backup, BackupFinisher> backup(sqlite3_backup_init(target.get(), "main", source, "main"));
    if (!backup) return DatabaseFailure(target.get(), sqlite3_errcode(target.get()));
    rc = sqlite3_backup_step(backup.get(), -1);
    pages = sqlite3_backup_pagecount(backup.get());
    if (rc != SQLITE_DONE) return DatabaseFailure(nullptr, rc);
    backup.reset();
    target.reset();
    if (!FlushToDisk(to)) return Failed("the copy cannot be written to the disk");
    DatabaseCopyOutcome copied;
    copied.kind = DatabaseCopyOutcome::Copied;
    return copied;
}
}  // namespace

// With a rollback journal the file holds every committed page once the
// read lock is held: a writer cannot commit (nor spill pages into the file)
// until it is let go, and a journal left by a program that ended mid-write
// has been rolled back by taking it. So the bytes are copied as they lie.
DatabaseCopyOutcome CopyDatabaseChecked(const CString& from, const CString& to) {
    Database source;
    int rc = SQLITE_OK;
    // Read and write: a read-only connection could not roll back a journal
    // left by a program that ended in the middle of a write.
    if (!OpenDatabase(from, SQLITE_OPEN_READWRITE, source, rc)) return DatabaseFailure(source.get(), rc);
    sqlite3_busy_timeout(source.get(), kSourceBusyTimeoutMs);
    long long pages = -1, pageSize = -1, tables = -1;
    if ((rc = sqlite3_exec(source.get(), "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        !SqliteSingleInteger(source.get(), "SELECT count(*) FROM sqlite_master", tables, rc) ||
        !SqliteSingleInteger(source.get(), "PRAGMA page_count", pages, rc) || !SqliteSingleInteger(source.get(), "PRAGMA page_size", pageSize, rc))
        return DatabaseFailure(source.get(), rc);
    if (InWalMode(source.get())) {
        sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
        DatabaseCopyOutcome copied = CopyThroughSqlite(source.get(), to, pages);
        if (copied.kind != DatabaseCopyOutcome::Copied) return copied;
        source.reset();
        CBtreePageCensus census(static_cast<int>(pageSize), pages);
        if (!ReadDatabasePages(to, pages, static_cast<int>(pageSize), census)) return Failed("the copy cannot be read");
        return CheckDatabaseCopy(to, pages, static_cast<int>(pageSize), census);
    }
    CBtreePageCensus census(static_cast<int>(pageSize), pages);
    bool copied = CopyDatabasePages(from, to, pages, static_cast<int>(pageSize), census);
    sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
    source.reset();
    if (!copied) return Failed("the library's pages cannot be copied");
    return CheckDatabaseCopy(to, pages, static_cast<int>(pageSize), census);
}
