#pragma once
// A database session: a connection to the open library file and its
// recordset. Each quota library window has its own. No database error
// leaves an operation; each reports failure by its result and keeps the
// error's description.
#include <memory>

#include "../framework/CString.h"
#include "../framework/Object.h"
#include "Recordset.h"
#include "SqlValue.h"
#include "SqliteConnection.h"

class CDeDatabase : public CObject {
public:
    CDeDatabase();
    ~CDeDatabase() override;
    CDeDatabase(const CDeDatabase&) = delete;
    CDeDatabase& operator=(const CDeDatabase&) = delete;

    // Opens the library file; the previous library, if any, is closed first.
    bool Open(const CString& path);
    // Lets go of the library file.
    void Close();
    bool IsOpen() const { return m_pConnection != nullptr; }
    // Runs a query into the main recordset.
    bool Query(const CString& sql, const SqlParams& params = {});
    bool OpenRecordset(CRecordset* recordset, const CString& sql, const SqlParams& params = {});
    // The name of a table's row key, its first column, as the database names
    // it ("select * from <table>"); false when the query fails.
    bool LearnRowKeyName(const char* table, CString& name);
    // Rolls back a write transaction still open, keeping the reason of the
    // last failure: the window calls it before it waits for its user, so
    // that a message box never holds other programs off the library.
    void ReleaseWriteLock();
    // The database's description of the latest failure, and SQLite's result
    // code for it (1 for a failure the session noticed itself).
    CString LastError() const;
    int LastErrorCode() const;
    // Records a failure found by the caller (a row that is not there, say).
    void NoteError(const CString& text);

    std::unique_ptr<CSqliteConnection> m_pConnection;
    std::unique_ptr<CRecordset> m_pRecordset;

private:
    bool NoConnection();

    CString m_strOpenError;
};
