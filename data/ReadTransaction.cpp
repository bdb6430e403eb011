#include "ReadTransaction.h"

CReadTransaction::CReadTransaction(CDeDatabase& database) : m_database(database), m_bActive(false) {
    if (!database.IsOpen() || database.InTransaction()) return;
    m_bActive = database.BeginRead();
}

CReadTransaction::~CReadTransaction() {
    // The reason of a failed read stays the last error, not the end's outcome.
    if (m_bActive && m_database.InTransaction()) m_database.Rollback();
}
