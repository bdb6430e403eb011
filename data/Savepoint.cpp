#include "Savepoint.h"

CSavepoint::CSavepoint(CSqliteConnection& connection)
    : m_connection(connection), m_bOutermost(!connection.InTransaction()), m_state(Failed) {
    // Every change starts here: it must go to the file that was opened, not
    // to whatever another program has put at its path since.
    if (m_bOutermost && !m_connection.IsStillSameFile()) return;
    m_strName.Format("qv_savepoint_%d", connection.EnterSavepoint());
    if (m_connection.Run("SAVEPOINT " + m_strName)) m_state = Active;
    else m_connection.LeaveSavepoint();
}

CSavepoint::~CSavepoint() {
    if (m_state == Active) Rollback();
}

void CSavepoint::Finish(State state) {
    m_state = state;
    m_connection.LeaveSavepoint();
}

bool CSavepoint::Release() {
    if (m_state != Active) return false;
    if (m_connection.Run("RELEASE " + m_strName)) {
        Finish(Released);
        return true;
    }
    CString error = m_connection.LastError();
    int code = m_connection.LastErrorCode();
    Rollback();
    m_connection.NoteError(error, code);  // the reason the commit failed, not the rollback's
    return false;
}

void CSavepoint::Rollback() {
    if (m_state != Active) return;
    // An error may already have ended the whole transaction; then there is
    // nothing left to undo here.
    if (m_connection.InTransaction()) {
        CString error = m_connection.LastError();
        int code = m_connection.LastErrorCode();
        if (m_bOutermost) {
            // Ends the transaction without writing anything to the file.
            m_connection.Run("ROLLBACK");
        } else {
            m_connection.Run("ROLLBACK TO " + m_strName);
            m_connection.Run("RELEASE " + m_strName);
        }
        m_connection.NoteError(error, code);
    }
    Finish(RolledBack);
}
