#include "WriteTransaction.h"

CWriteTransaction::CWriteTransaction(CDeDatabase& database) : m_database(database), m_bActive(false) {
    if (!database.IsOpen()) {
        database.NoteError("the library is not open");
        return;
    }
    if (!database.BeginWrite()) return;
    m_bActive = true;
    // Checked under the write lock, so no change through SQLite can come
    // between; a refused file stays refused for the changes after this one.
    if (!database.IsStillSameFile()) End(false);
}

CWriteTransaction::~CWriteTransaction() { Rollback(); }

bool CWriteTransaction::Commit() {
    if (!m_bActive) return false;
    if (m_database.Commit()) {
        m_bActive = false;
        m_database.NoteFileSeen();
        return true;
    }
    Rollback();
    return false;
}

void CWriteTransaction::Rollback() { End(true); }

void CWriteTransaction::End(bool fileAccepted) {
    if (!m_bActive) return;
    m_bActive = false;
    // The reason, not the rollback's outcome, stays the last error.
    m_database.Rollback();
    // A rolled-back change may have written pages and put them back.
    if (fileAccepted) m_database.NoteFileSeen();
}
