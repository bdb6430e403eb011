#include "DeDatabase.h"

CDeDatabase::CDeDatabase() = default;

CDeDatabase::~CDeDatabase() { Close(); }

void CDeDatabase::Close() {
    // Statements of the library must end before its connection closes.
    m_transactions.clear();
    if (m_pRecordset) m_pRecordset->Close();
    if (m_pRecordset2) m_pRecordset2->Close();
    m_pConnection.reset();
}

bool CDeDatabase::Open(const CString& path) {
    Close();

    m_pConnection = CSqliteConnection::Open(path, m_strOpenError);
    if (!m_pConnection) return false;
    m_pRecordset.reset(new CRecordset());
    m_pRecordset2.reset(new CRecordset());
    return true;
}

bool CDeDatabase::NoConnection() {
    if (m_strOpenError.IsEmpty()) m_strOpenError = "the library is not open";
    return false;
}

// An outer transaction that the database itself rolled back as a whole (a
// trigger's RAISE(ROLLBACK), an ON CONFLICT ROLLBACK) is gone; the statements
// meant to go with it must not be kept one by one as if they were inside it.
bool CDeDatabase::OuterTransactionLost() {
    if (m_transactions.empty() || m_pConnection->InTransaction()) return false;
    m_pConnection->NoteError("the transaction was rolled back by the database");
    return true;
}

bool CDeDatabase::Execute(const CString& sql, const SqlParams& params) {
    if (!m_pConnection) return NoConnection();
    if (OuterTransactionLost()) return false;
    CSavepoint transaction(*m_pConnection);
    if (!transaction.IsActive()) return false;
    if (!m_pConnection->Run(sql, params)) return false;  // rolled back by the savepoint
    return transaction.Release();
}

bool CDeDatabase::Query(const CString& sql, const SqlParams& params) {
    if (!m_pRecordset) m_pRecordset.reset(new CRecordset());
    return OpenRecordset(m_pRecordset.get(), sql, params);
}

bool CDeDatabase::OpenRecordset(CRecordset* recordset, const CString& sql, const SqlParams& params) {
    if (!recordset) return false;
    recordset->Close();
    if (!m_pConnection) return NoConnection();
    return recordset->Open(*m_pConnection, sql, params);
}

bool CDeDatabase::BeginTrans() {
    if (!m_pConnection) return NoConnection();
    if (OuterTransactionLost()) return false;
    std::unique_ptr<CSavepoint> transaction(new CSavepoint(*m_pConnection));
    if (!transaction->IsActive()) return false;
    m_transactions.push_back(std::move(transaction));
    return true;
}

bool CDeDatabase::CommitTrans() {
    if (m_transactions.empty()) return false;
    bool kept = m_transactions.back()->Release();
    m_transactions.pop_back();
    return kept;
}

bool CDeDatabase::RollbackTrans() {
    if (m_transactions.empty()) return false;
    m_transactions.back()->Rollback();
    m_transactions.pop_back();
    return true;
}

CString CDeDatabase::LastError() const {
    return m_pConnection ? m_pConnection->LastError() : m_strOpenError;
}

int CDeDatabase::LastErrorCode() const { return m_pConnection ? m_pConnection->LastErrorCode() : 1; }

void CDeDatabase::NoteError(const CString& text) {
    if (m_pConnection) m_pConnection->NoteError(text);
    else m_strOpenError = text;
}

bool CDeDatabase::LearnRowKeyName(const char* table, CString& name) {
    if (!Query(CString("select * from ") + table)) return false;
    name = m_pRecordset->GetFirstColumnName();
    if (name.IsEmpty()) {
        m_pConnection->NoteError("the table has no columns");
        return false;
    }
    return true;
}

void CDeDatabase::ReleaseWriteLock() {
    if (!m_pConnection || !m_pConnection->InTransaction()) return;
    CString error = m_pConnection->LastError();
    int code = m_pConnection->LastErrorCode();
    m_pConnection->Run("ROLLBACK");
    m_pConnection->NoteError(error, code);
}
