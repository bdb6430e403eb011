#pragma once
// One open SQLite database file. Only the .cpp files see sqlite3.h.
#include <memory>
#include <string>

#include "../framework/CString.h"
#include "DbConnection.h"
#include "FileStamp.h"
#include "SqlValue.h"
#include "SqliteStatement.h"

struct sqlite3;

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct FileHandleCloser {
    void operator()(void* handle) const;
};
using FileHandle = std::unique_ptr<void, FileHandleCloser>;

// The file name SQLite takes: UTF-8.
std::string SqliteFileName(const CString& path);

class CSqliteConnection : public CDbConnection {
public:
    // How long a statement waits for another program that holds the library.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens an existing library file for reading and writing; never creates
    // one. Fails (with the reason in error) for a missing, unreadable, locked,
    // truncated or non-SQLite file.
    static std::unique_ptr<CSqliteConnection> Open(const CString& path, CString& error);

    // An empty library in memory, for tests of the statements and for a
    // library read whole from elsewhere.
    static std::unique_ptr<CSqliteConnection> OpenInMemory(CString& error);

    const CSqlDialect& Dialect() const override;
    std::unique_ptr<CDbStatement> Prepare(const CString& sql, const SqlParams& params) override;
    // The same for SQLite's own uses of its statements.
    StatementHandle PrepareHandle(const CString& sql, const SqlParams& params);
    int Changes() const override;
    bool BeginWrite() override;
    bool Commit() override;
    void Rollback() override;
    bool BeginRead() override;
    bool ReadChangeMarker(long long& marker) override;
    // Records the connection's current error, with its kind, as the last error.
    void NoteError();
    using CDbConnection::NoteError;
    // SQLite's extended result code of the latest failure SQLite gave.
    int SqliteErrorCode() const { return m_nSqliteCode; }

    // Whether the library's path still names the file this connection has
    // open (not deleted, moved or replaced by another program) and the file
    // holds what this connection last saw or wrote, or a change made through
    // SQLite since (not contents another program wrote in place); false with
    // the reason noted (code kFileNoLongerAtPath).
    bool IsStillSameFile() override;
    // Takes the file as it is now as the state this connection has seen:
    // after its own change has ended, committed or rolled back.
    void NoteFileSeen() override;

    // How long statements wait for another program that holds the file
    // (kBusyTimeoutMs unless changed).
    void SetBusyTimeout(int ms) override;

    bool InTransaction() const override;
    // From now on no change begins: a copy of a library that only reads.
    void RefuseWrites() { m_bWritesRefused = true; }
    bool CanWrite() const override { return !m_bWritesRefused; }

private:
    explicit CSqliteConnection(sqlite3* db);
    bool Validate(const std::wstring& path);
    bool RewrittenInPlace() const;

    std::unique_ptr<sqlite3, SqliteCloser> m_db;
    std::wstring m_path;
    // Held from Open with full sharing, so its file identity can be compared
    // with what the path names later; null when it could not be opened.
    FileHandle m_openedFile;
    FileStamp m_seenStamp;
    bool m_bStampSeen = false;
    int m_nSqliteCode = 0;
    bool m_bWritesRefused = false;
};
