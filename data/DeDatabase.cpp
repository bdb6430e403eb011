/*
 * Puts one session in front of a connection that may be absent: with one, calls are forwarded to
 * it; without one, they fail with a stored text or give a fixed answer. The results of
 * OpenRecordset, Run and RunInTurn pass through Forgetting, so a failure drops the row key names
 * learned so far. InsertRow builds on these: a file library runs the insert and then asks for the
 * key, while a server gets the key's name from LearnRowKeyName first. Errors are read from the
 * connection while there is one, and from the session's own fields otherwise.
 */
#include "DeDatabase.h"

#include "SqliteConnection.h"
#include "SqliteDialect.h"

CDeDatabase::CDeDatabase() = default;

CDeDatabase::~CDeDatabase() { Close(); }

void CDeDatabase::Close() {
    m_pConnection.reset();
    // The names belong to the library just closed; the next one may name its keys otherwise.
    m_rowKeyNames.clear();
}

bool CDeDatabase::Open(const CString& path) {
    Close();
    // The attempt below hands back a text but no kind, so a failed open is reported as Other.
    m_openErrorKind = DbErrorKind::Other;
    m_pConnection = CSqliteConnection::Open(path, m_strOpenError);
    return m_pConnection != nullptr;
}

void CDeDatabase::Adopt(std::unique_ptr<CDbConnection> connection) {
    Close();
    m_pConnection = std::move(connection);
}

bool CDeDatabase::Forgetting(bool succeeded) {
    // Drops the names of all tables, since the statement's text is not searched for the one it
    // used.
    if (!succeeded) m_rowKeyNames.clear();
    return succeeded;
}

bool CDeDatabase::NoConnection() {
    // A text already there, such as the reason Open failed, says more than this general one and is
    // kept.
    if (m_strOpenError.IsEmpty()) m_strOpenError = "the library is not open";
    return false;
}

const CSqlDialect& CDeDatabase::Dialect() const {
    return m_pConnection ? m_pConnection->Dialect() : CSqliteDialect::Instance();
}

bool CDeDatabase::OpenRecordset(CRecordset* recordset, const CString& sql, const SqlParams& params) {
    if (!recordset) return false;
    // Closed before the connection is checked, so a call that fails does not leave the previous
    // query open in it.
    recordset->Close();
    if (!m_pConnection) return NoConnection();
    return Forgetting(recordset->Open(*m_pConnection, sql, params));
}

bool CDeDatabase::Run(const CString& sql, const SqlParams& params, int* changed) {
    return m_pConnection ? Forgetting(m_pConnection->Run(sql, params, changed)) : NoConnection();
}

bool CDeDatabase::RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed) {
    return m_pConnection ? Forgetting(m_pConnection->RunInTurn(steps, changed)) : NoConnection();
}

bool CDeDatabase::InsertRow(const CString& quotedTable, const CString& insert, const SqlParams& params, const char* notStored,
                            long long& key) {
    if (!m_pConnection) return NoConnection();
    if (!IsRemote()) {
        int changed = 0;
        if (!Run(insert, params, &changed)) return false;
        // An INSERT can run without error and store nothing, as one fed by an empty SELECT does.
        // The key is not asked for then, as it could be an earlier insert's.
        if (changed != 1) {
            NoteError(notStored);
            return false;
        }
        return NewRowKey(key);
    }
    CString rowKey;
    // Learned before the insert, because the RETURNING clause has to name the column; a failure
    // here leaves nothing stored.
    if (!LearnRowKeyName(quotedTable, rowKey)) return false;
    CRecordset stored;
    if (!OpenRecordset(&stored, insert + " RETURNING " + Dialect().Quote(rowKey), params)) return false;
    // The insert now acts as a query whose single row carries the key, so no row means that
    // nothing was stored.
    if (stored.IsEOF()) {
        NoteError(notStored);
        return false;
    }
    key = stored.GetKey(0);
    return true;
}

bool CDeDatabase::NewRowKey(long long& key) { return m_pConnection ? m_pConnection->NewRowKey(key) : NoConnection(); }

CString CDeDatabase::LastError() const {
    return m_pConnection ? m_pConnection->LastError() : m_strOpenError;
}

DbErrorKind CDeDatabase::LastErrorKind() const {
    return m_pConnection ? m_pConnection->LastErrorKind() : m_openErrorKind;
}

void CDeDatabase::NoteError(const CString& text, DbErrorKind kind) {
    if (m_pConnection) {
        m_pConnection->NoteError(text, kind);
    } else {
        m_strOpenError = text;
        m_openErrorKind = kind;
    }
}

bool CDeDatabase::LearnRowKeyName(const CString& quotedTable, CString& name) {
    // A file's tables may change under the session at any time, and asking
    // costs no round trip: a file is asked every time.
    bool remote = IsRemote();
    // The quoted text is the map's key, so InsertRow and direct callers share an entry when they
    // quote a table alike.
    auto known = m_rowKeyNames.find(quotedTable.GetString());
    if (remote && known != m_rowKeyNames.end()) {
        name = known->second;
        return true;
    }
    // One row at most: a server would otherwise send the whole table.
    CRecordset rows;
    if (!OpenRecordset(&rows, Dialect().Limited("* FROM " + quotedTable, 1))) return false;
    // Whether a row came back does not matter: an empty table has column names too.
    name = rows.GetFirstColumnName();
    rows.Close();
    if (name.IsEmpty()) {
        NoteError("the table has no columns");
        return false;
    }
    // Stored only after the query succeeded, as a failed one has just emptied the map.
    if (remote) m_rowKeyNames[quotedTable.GetString()] = name;
    return true;
}

bool CDeDatabase::ColumnNames(const char* table, std::vector<CString>& names) {
    names.clear();
    CString catalogue = Dialect().ColumnsQuery();
    CRecordset rows;
    if (catalogue.IsEmpty()) {
        // Read through the driver: the names a query of the table gives.
        if (!OpenRecordset(&rows, Dialect().Limited("* FROM " + Dialect().Quote(table), 1))) return false;
        for (int i = 0; i < rows.GetColumnCount(); ++i) names.push_back(rows.ColumnName(i));
        return true;
    }
    // Here the table name is a bound value and goes in unquoted; in the query above it is an
    // identifier and needs the dialect's quotes.
    if (!OpenRecordset(&rows, catalogue, {table})) return false;
    bool read = true;
    while (read && !rows.IsEOF()) {
        CString name;
        bool isNull = false;
        // A failed read or move ends the loop and becomes the result, so on false `names` may hold
        // just the first few columns.
        read = rows.GetText("name", name, isNull);
        if (read && !isNull) names.push_back(name);
        if (read) read = rows.MoveNext();
    }
    return read;
}

bool CDeDatabase::BeginWrite() { return m_pConnection ? m_pConnection->BeginWrite() : NoConnection(); }
bool CDeDatabase::Commit() { return m_pConnection ? m_pConnection->Commit() : NoConnection(); }
void CDeDatabase::Rollback() {
    if (m_pConnection) m_pConnection->Rollback();
}
bool CDeDatabase::BeginRead() { return m_pConnection ? m_pConnection->BeginRead() : NoConnection(); }
bool CDeDatabase::InTransaction() const { return m_pConnection && m_pConnection->InTransaction(); }
bool CDeDatabase::CanWrite() const { return m_pConnection && m_pConnection->CanWrite(); }
// With no library open, no file can have been replaced, so the answer is true.
bool CDeDatabase::IsStillSameFile() { return !m_pConnection || m_pConnection->IsStillSameFile(); }
void CDeDatabase::NoteFileSeen() {
    if (m_pConnection) m_pConnection->NoteFileSeen();
}
void CDeDatabase::SetBusyTimeout(int ms) {
    if (m_pConnection) m_pConnection->SetBusyTimeout(ms);
}
bool CDeDatabase::ReadChangeMarker(long long& marker) {
    return m_pConnection ? m_pConnection->ReadChangeMarker(marker) : NoConnection();
}

void CDeDatabase::ReleaseWriteLock() {
    if (m_pConnection && m_pConnection->InTransaction()) m_pConnection->Rollback();
}
