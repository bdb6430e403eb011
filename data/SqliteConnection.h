#pragma once
// One open SQLite database file. Only the .cpp files see sqlite3.h.
#include <memory>
#include <string>

#include "../framework/CString.h"
#include "FileStamp.h"
#include "SqlValue.h"

struct sqlite3;
struct sqlite3_stmt;

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
struct FileHandleCloser {
    void operator()(void* handle) const;
};
using FileHandle = std::unique_ptr<void, FileHandleCloser>;

// The file name SQLite takes: UTF-8.
std::string SqliteFileName(const CString& path);

class CSqliteConnection {
public:
    // How long a statement waits for another program that holds the library.
    static constexpr int kBusyTimeoutMs = 2000;
    // LastErrorCode() when the path no longer names the file opened (not an
    // SQLite code); the noted text is then the whole message for the user.
    static constexpr int kFileNoLongerAtPath = 0x10000;

    // Opens an existing library file for reading and writing; never creates
    // one. Fails (with the reason in error) for a missing, unreadable, locked,
    // truncated or non-SQLite file.
    static std::unique_ptr<CSqliteConnection> Open(const CString& path, CString& error);

    // Prepares one statement and binds the values; null on failure.
    StatementHandle Prepare(const CString& sql, const SqlParams& params);
    // Runs a statement that returns no rows we need, to its end; `changed`
    // (when given) receives the number of rows it inserted, updated or deleted.
    bool Run(const CString& sql, const SqlParams& params = {}, int* changed = nullptr);
    // Records the connection's current error message as the last error.
    void NoteError();
    void NoteError(const CString& text, int code = 1) { m_strLastError = text; m_nLastErrorCode = code; }
    const CString& LastError() const { return m_strLastError; }
    // SQLite's extended result code of the latest failure (1 when it was ours).
    int LastErrorCode() const { return m_nLastErrorCode; }

    // Whether the library's path still names the file this connection has
    // open (not deleted, moved or replaced by another program) and the file
    // holds what this connection last saw or wrote, or a change made through
    // SQLite since (not contents another program wrote in place); false with
    // the reason noted (code kFileNoLongerAtPath).
    bool IsStillSameFile();
    // Takes the file as it is now as the state this connection has seen:
    // after its own change has ended, committed or rolled back.
    void NoteFileSeen();

    // How long statements wait for another program that holds the file
    // (kBusyTimeoutMs unless changed).
    void SetBusyTimeout(int ms);

    bool InTransaction() const;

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
    CString m_strLastError;
    int m_nLastErrorCode = 0;
};
