#include "DeDatabase.h"

CDeDatabase::CDeDatabase() = default;

CDeDatabase::~CDeDatabase() { Close(); }

void CDeDatabase::Close() {
    // Statements of the library must end before its connection closes.
    if (m_pRecordset) m_pRecordset->Close();
    m_pConnection.reset();
}

bool CDeDatabase::Open(const CString& path) {
    Close();

    m_pConnection = CSqliteConnection::Open(path, m_strOpenError);
    if (!m_pConnection) return false;
    m_pRecordset.reset(new CRecordset());
    return true;
}

bool CDeDatabase::NoConnection() {
    if (m_strOpenError.IsEmpty()) m_strOpenError = "the library is not open";
    return false;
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
