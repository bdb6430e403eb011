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
    // Checked under the write lock, so no change through SQLite can come
    // between; a refused file stays refused for the changes after this one.
    if (!connection->IsStillSameFile()) End(false);
}

CWriteTransaction::~CWriteTransaction() { Rollback(); }

bool CWriteTransaction::Commit() {
    if (!m_bActive) return false;
    CSqliteConnection& connection = *m_database.m_pConnection;
    if (connection.Run("COMMIT")) {
        m_bActive = false;
        connection.NoteFileSeen();
        return true;
    }
    Rollback();
    return false;
}

void CWriteTransaction::Rollback() { End(true); }

void CWriteTransaction::End(bool fileAccepted) {
    if (!m_bActive) return;
    m_bActive = false;
    CSqliteConnection& connection = *m_database.m_pConnection;
    if (connection.InTransaction()) {
        CString error = connection.LastError();
        int code = connection.LastErrorCode();
        connection.Run("ROLLBACK");
        connection.NoteError(error, code);  // the reason, not the rollback's outcome
    }
    // A rolled-back change may have written pages and put them back.
    if (fileAccepted) connection.NoteFileSeen();
}
