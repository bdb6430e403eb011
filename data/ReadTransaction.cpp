#include "ReadTransaction.h"

CReadTransaction::CReadTransaction(CDeDatabase& database) : m_database(database), m_bActive(false) {
    CSqliteConnection* connection = database.m_pConnection.get();
    if (!connection || connection->InTransaction()) return;
    m_bActive = connection->Run("BEGIN");
}

CReadTransaction::~CReadTransaction() {
    CSqliteConnection* connection = m_database.m_pConnection.get();
    if (!m_bActive || !connection || !connection->InTransaction()) return;
    // The reason of a failed read stays the last error, not the end's outcome.
    CString error = connection->LastError();
    int code = connection->LastErrorCode();
    connection->Run("ROLLBACK");
    connection->NoteError(error, code);
}
