#pragma once
// One open library, whatever engine holds it (an SQLite file, an Access file
// through ODBC, a server database): statements, the new row's key, a write
// begun, committed or rolled back, and the latest failure with its
// engine-independent kind. Only data/ sees an engine's own interface.
#include <memory>
#include <vector>

#include "../framework/CString.h"
#include "DbErrorKind.h"
#include "DbStatement.h"
#include "SqlDialect.h"
#include "SqlValue.h"

// One statement of several run in turn.
struct SqlStep {
    CString sql;
    SqlParams params;
};

class CDbConnection {
public:
    virtual ~CDbConnection() = default;
    CDbConnection(const CDbConnection&) = delete;
    CDbConnection& operator=(const CDbConnection&) = delete;

    virtual const CSqlDialect& Dialect() const = 0;

    // Prepares one statement and binds the values; null on failure.
    virtual std::unique_ptr<CDbStatement> Prepare(const CString& sql, const SqlParams& params) = 0;
    // Runs a statement that returns no rows we need, to its end; `changed`
    // (when given) receives the number of rows it inserted, updated or deleted.
    bool Run(const CString& sql, const SqlParams& params = {}, int* changed = nullptr);
    // Runs the statements in turn, stopping at the first that fails;
    // `changed` receives each one's changed rows. A server gets them as one
    // round trip.
    virtual bool RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed);
    // The rows the latest statement inserted, updated or deleted.
    virtual int Changes() const = 0;
    // The key the latest insert of this connection gave its row.
    bool NewRowKey(long long& key);

    // A write: its lock taken at once, or ahead of the write's first
    // statement in the same round trip, so that what a check reads cannot
    // change before the commit. Rollback keeps the reason of the last failure.
    virtual bool BeginWrite() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    // Several reads that see one state of the library.
    virtual bool BeginRead() = 0;
    virtual bool InTransaction() const = 0;

    // Whether every statement is a round trip to a server: a session then
    // learns a table's row key once, and an insert returns its key itself.
    virtual bool IsRemote() const { return false; }
    // Whether changes can be stored at all (a driver or a role that only reads).
    virtual bool CanWrite() const { return true; }
    // Whether the library's place still holds what this connection opened;
    // false with the reason noted (kind FileNoLongerAtPath).
    virtual bool IsStillSameFile() { return true; }
    // Takes the library as it is now as what this connection has seen.
    virtual void NoteFileSeen() {}
    // How long statements wait for another program that holds the library.
    virtual void SetBusyTimeout(int ms) {}
    // A number that moves whenever someone else commits a change.
    virtual bool ReadChangeMarker(long long& marker) = 0;

    void NoteError(const CString& text, DbErrorKind kind = DbErrorKind::Other) {
        m_strLastError = text;
        m_lastErrorKind = kind;
    }
    const CString& LastError() const { return m_strLastError; }
    DbErrorKind LastErrorKind() const { return m_lastErrorKind; }

protected:
    CDbConnection() = default;

private:
    CString m_strLastError;
    DbErrorKind m_lastErrorKind = DbErrorKind::None;
};
