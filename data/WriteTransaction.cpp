#include "WriteTransaction.h"

CWriteTransaction::CWriteTransaction(CDeDatabase& database) : m_database(database), m_bActive(false) {
    CSqliteConnection* connection = database.m_pConnection.get();
    if (!connection) {
        database.NoteError("the library is not open");
        return;
    }
    if (connection->InTransaction()) {
        connection->NoteError("a change is already under way");
        return;
    }
    if (!connection->Run("BEGIN IMMEDIATE")) return;
    m_bActive = true;
    if (!connection->IsStillSameFile()) Rollback();
}

CWriteTransaction::~CWriteTransaction() { Rollback(); }

bool CWriteTransaction::Commit() {
    if (!m_bActive) return false;
    CSqliteConnection& connection = *m_database.m_pConnection;
    if (connection.Run("COMMIT")) {
        m_bActive = false;
        return true;
    }
    Rollback();
    return false;
}

void CWriteTransaction::Rollback() {
    if (!m_bActive) return;
    m_bActive = false;
    CSqliteConnection& connection = *m_database.m_pConnection;
    if (!connection.InTransaction()) return;  // the database ended it itself
    CString error = connection.LastError();
    int code = connection.LastErrorCode();
    connection.Run("ROLLBACK");
    connection.NoteError(error, code);  // the reason, not the rollback's outcome
}
