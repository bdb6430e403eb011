#pragma once
// A database session: a connection to the open library, whatever engine
// holds it. Each quota library window has its own. No database error
// leaves an operation; each reports failure by its result and keeps the
// error's description and kind. Stores ask it for their statements.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../framework/CString.h"
#include "../framework/Object.h"
#include "DbConnection.h"
#include "Recordset.h"
#include "SqlValue.h"

class CDeDatabase : public CObject {
public:
    CDeDatabase();
    ~CDeDatabase() override;
    CDeDatabase(const CDeDatabase&) = delete;
    CDeDatabase& operator=(const CDeDatabase&) = delete;

    // Opens the library file; the previous library, if any, is closed first.
    bool Open(const CString& path);
    // Takes a connection opened elsewhere (a library read into memory, a test's).
    void Adopt(std::unique_ptr<CDbConnection> connection);
    // Lets go of the library file.
    void Close();
    bool IsOpen() const { return m_pConnection != nullptr; }
    // Whether every statement is a round trip to a server.
    bool IsRemote() const { return m_pConnection && m_pConnection->IsRemote(); }

    // The SQL of the library's engine (SQLite's while none is open).
    const CSqlDialect& Dialect() const;
    // Runs a query into `recordset`, which must not outlive the session.
    bool OpenRecordset(CRecordset* recordset, const CString& sql, const SqlParams& params = {});
    // Runs a statement to its end; `changed` receives the rows it changed.
    bool Run(const CString& sql, const SqlParams& params = {}, int* changed = nullptr);
    // Runs the statements in turn (a server gets them as one round trip);
    // `changed` receives each one's changed rows.
    bool RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed);
    // The key the latest insert gave its row.
    bool NewRowKey(long long& key);
    // Runs `insert` (an INSERT of one row into `quotedTable`) and gives the
    // new row's key: a server returns it with the insert itself. False, with
    // `notStored` as the error, when no row was stored.
    bool InsertRow(const CString& quotedTable, const CString& insert, const SqlParams& params, const char* notStored, long long& key);
    // The name of a table's row key, its first column, as the database names
    // it ("select * from <table>"); false when the query fails. A server's
    // session asks once a table: any failed statement makes it ask again.
    bool LearnRowKeyName(const CString& quotedTable, CString& name);
    // The table's column names in their order, through the engine's catalogue.
    bool ColumnNames(const char* table, std::vector<CString>& names);

    bool BeginWrite();
    bool Commit();
    void Rollback();
    bool BeginRead();
    bool InTransaction() const;
    // Whether changes can be stored (false for a driver or role that only reads).
    bool CanWrite() const;
    bool IsStillSameFile();
    void NoteFileSeen();
    void SetBusyTimeout(int ms);
    bool ReadChangeMarker(long long& marker);

    // Rolls back a write transaction still open, keeping the reason of the
    // last failure: the window calls it before it waits for its user, so
    // that a message box never holds other programs off the library.
    void ReleaseWriteLock();
    // The database's description of the latest failure and its kind.
    CString LastError() const;
    DbErrorKind LastErrorKind() const;
    // The kind as a number, for the framework's message interface.
    int LastErrorCode() const { return static_cast<int>(LastErrorKind()); }
    // Records a failure found by the caller (a row that is not there, say).
    void NoteError(const CString& text, DbErrorKind kind = DbErrorKind::Other);

private:
    bool NoConnection();
    // A failed statement may mean a table changed under the session.
    bool Forgetting(bool succeeded);

    std::unique_ptr<CDbConnection> m_pConnection;
    CString m_strOpenError;
    DbErrorKind m_openErrorKind = DbErrorKind::Other;
    std::map<std::string, CString> m_rowKeyNames;
};
