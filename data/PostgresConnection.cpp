/*
 * Runs one PostgreSQL session over ODBC: it connects and sorts refusals, sends statements, and
 * tracks transactions and the session's own share of the change counter. Prepare and RunInTurn
 * both go through Send, which puts the waiting m_aheadOfNext in front. BeginWrite and BeginRead
 * turn autocommit off and leave that text waiting; Commit or Rollback ends either one through
 * EndTransaction, which resets the shared state. Bumps gathered in m_ownChangesPending while
 * writing join m_ownChanges after a successful commit, and ReadChangeMarker subtracts them.
 */
#include "PostgresConnection.h"

#include <cwchar>

#include "OdbcHandles.h"
#include "OdbcStatement.h"
#include "PostgresDialect.h"
#include "PostgresErrorKind.h"

namespace {
bool Holds(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// psqlODBC reports every failed connect as 08001: libpq's words tell why.
ServerRefusal RefusalOf(const std::wstring& text) {
    if (Holds(text, L"no password supplied")) return ServerRefusal::NeedsPassword;
    if (Holds(text, L"password authentication failed") || Holds(text, L"Password 认证失败") || Holds(text, L"28P01"))
        return ServerRefusal::WrongPassword;
    if (Holds(text, L"does not exist") || Holds(text, L"不存在")) return ServerRefusal::NotALibrary;
    if (Holds(text, L"Can't open lib")) return ServerRefusal::Other;
    return ServerRefusal::Unreachable;
}

std::vector<OdbcParameter> ParametersOf(const SqlParams& params) {
    std::vector<OdbcParameter> values(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const CSqlValue& value = params[i];
        switch (value.GetKind()) {
        case CSqlValue::Integer: values[i].kind = OdbcParameter::Integer; values[i].integer = value.GetInteger(); break;
        case CSqlValue::WideText: values[i].kind = OdbcParameter::Text; values[i].text = value.GetWideText(); break;
        case CSqlValue::Text: values[i].kind = OdbcParameter::Text; values[i].text = value.GetText().ToUtf16(); break;
        default: values[i].kind = OdbcParameter::Null; break;
        }
    }
    return values;
}

// The change counter's statement triggers fire once for every INSERT,
// UPDATE or DELETE of the library's tables, rows or none: the session counts
// its own bumps as it runs them, with no round trip to ask the server.
long long BumpsOf(const std::wstring& sql) {
    const wchar_t* text = sql.c_str();
    while (*text == L' ' || *text == L'\t' || *text == L'\r' || *text == L'\n') ++text;
    // Only the first word counts, in any letter case, and a text gives at most 1: "update ysdek
    // ..." gives 1, "SELECT ..." gives 0. Joined statements therefore have to be counted one by
    // one, as RunInTurn does.
    for (const wchar_t* verb : {L"INSERT", L"UPDATE", L"DELETE"}) {
        if (_wcsnicmp(text, verb, 6) == 0) return 1;
    }
    return 0;
}
}  // namespace

CPostgresConnection::CPostgresConnection() : m_handle(new COdbcConnectionHandle()) {}
// Defined here, where OdbcHandles.h is included; the header only declares COdbcConnectionHandle,
// and unique_ptr needs the full type to delete it.
CPostgresConnection::~CPostgresConnection() = default;

// A lock held by a window that hangs does not hang this one: Busy after five seconds.
const char kLockTimeoutMs[] = "5000";

std::unique_ptr<CPostgresConnection> CPostgresConnection::Reach(const std::wstring& connectionString, ServerRefusal& refusal,
                                                                CString& detail) {
    std::unique_ptr<CPostgresConnection> connection(new CPostgresConnection());
    std::wstring message;
    if (!connection->m_handle->Connect(connectionString, message)) {
        refusal = RefusalOf(message);
        detail = CString::FromUtf16(message.c_str());
        return nullptr;
    }
    // Assumed until ReadRights asks the server; a session made by Connect keeps it.
    connection->m_canWrite = true;
    refusal = ServerRefusal::None;
    return connection;
}

std::unique_ptr<CPostgresConnection> CPostgresConnection::Connect(const std::wstring& connectionString, ServerRefusal& refusal,
                                                                  CString& detail) {
    std::unique_ptr<CPostgresConnection> connection = Reach(connectionString, refusal, detail);
    if (connection && !connection->Run(CString("SET lock_timeout = ") + kLockTimeoutMs)) {
        refusal = ServerRefusal::Other;
        detail = connection->LastError();
        return nullptr;
    }
    return connection;
}

std::unique_ptr<CPostgresConnection> CPostgresConnection::OpenLibrary(const std::wstring& connectionString, ServerRefusal& refusal,
                                                                      CString& detail) {
    std::unique_ptr<CPostgresConnection> connection = Reach(connectionString, refusal, detail);
    if (connection && !connection->ReadRights(refusal)) {
        detail = connection->LastError();
        return nullptr;
    }
    return connection;
}

bool CPostgresConnection::ReadRights(ServerRefusal& refusal) {
    // Both rights and the lock timeout (the session's, as SET gives it) in one round trip.
    const CString rights =
        "SELECT CASE WHEN has_table_privilege('\"index\"', 'SELECT') AND has_table_privilege('\"ysdek\"', 'SELECT') AND "
        "has_table_privilege('qv_change', 'SELECT') THEN 1 ELSE 0 END, "
        "CASE WHEN has_table_privilege('\"index\"', 'INSERT') AND has_table_privilege('\"index\"', 'UPDATE') AND "
        "has_table_privilege('\"index\"', 'DELETE') AND has_table_privilege('\"ysdek\"', 'INSERT') AND "
        "has_table_privilege('\"ysdek\"', 'UPDATE') AND has_table_privilege('\"ysdek\"', 'DELETE') AND "
        "has_table_privilege('qv_change', 'UPDATE') THEN 1 ELSE 0 END, set_config('lock_timeout', '" + CString(kLockTimeoutMs) + "', false)";
    // Column 0 tells whether the role may read, column 1 whether it may write. The third is there
    // for its effect: it sets the timeout, for the session rather than one transaction (the
    // false).
    std::unique_ptr<CDbStatement> read = Prepare(rights, {});
    if (!read || read->Step() != CDbStatement::Row) {
        // has_table_privilege raises an error for a table that is not there instead of giving
        // false, so a failed query can itself mean there is no library.
        refusal = LastErrorKind() == DbErrorKind::Damaged ? ServerRefusal::NotALibrary : ServerRefusal::Other;
        return false;
    }
    if (read->ColumnInteger(0) != 1) {
        refusal = ServerRefusal::MayNotRead;
        NoteError("the role may not read the library", DbErrorKind::Denied);
        return false;
    }
    m_canWrite = read->ColumnInteger(1) == 1;
    return true;
}

const CSqlDialect& CPostgresConnection::Dialect() const { return CPostgresDialect::Instance(); }

void CPostgresConnection::NoteStatementFailure(const std::wstring& text, const std::wstring& state) {
    NoteError(CString::FromUtf16(text.c_str()), PostgresErrorKind(state));
}

void CPostgresConnection::NoteConnectionFailure() {
    NoteStatementFailure(OdbcDiagnostics(SQL_HANDLE_DBC, m_handle->Get()), OdbcState(SQL_HANDLE_DBC, m_handle->Get()));
}

std::unique_ptr<CDbStatement> CPostgresConnection::Prepare(const CString& sql, const SqlParams& params) {
    return PrepareWide(sql.ToUtf16(), params);
}

std::unique_ptr<COdbcStatement> CPostgresConnection::Send(const std::wstring& sql, const SqlParams& params) {
    std::unique_ptr<COdbcStatement> statement = COdbcStatement::Make(m_handle->Get());
    if (!statement) {
        NoteConnectionFailure();
        return nullptr;
    }
    // The callback holds a bare pointer to this connection, and a fetch can fail long after Send
    // returns, so the statement must not outlive the connection.
    statement->OnFailure([this](const std::wstring& text, const std::wstring& state) { NoteStatementFailure(text, state); });
    std::wstring ahead;
    // Swapping empties m_aheadOfNext, so the waiting text goes out once, whether or not the run
    // succeeds.
    ahead.swap(m_aheadOfNext);
    // With text ahead, its one result is passed over and the caller's rows come from the second.
    // That text must carry no parameter markers, since the values belong to sql alone.
    if (!statement->Execute(ahead.empty() ? sql : ahead + L"; " + sql, ParametersOf(params), ahead.empty() ? 0 : 1)) return nullptr;
    m_changes = statement->RowCount();
    return statement;
}

std::unique_ptr<CDbStatement> CPostgresConnection::PrepareWide(const std::wstring& sql, const SqlParams& params) {
    std::unique_ptr<COdbcStatement> statement = Send(sql, params);
    if (statement && m_writing) m_ownChangesPending += BumpsOf(sql);
    return statement;
}

bool CPostgresConnection::RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed) {
    std::wstring text;
    SqlParams all;
    long long bumps = 0;
    for (const SqlStep& step : steps) {
        std::wstring statement = step.sql.ToUtf16();
        bumps += BumpsOf(statement);
        if (!text.empty()) text += L"; ";
        text += statement;
        // Markers are numbered across the joined text, so values follow in step order: after a
        // first step with two, the second step's first value is number 3.
        all.insert(all.end(), step.params.begin(), step.params.end());
    }
    std::unique_ptr<COdbcStatement> statement = Send(text, all);
    std::vector<long long> counts;
    if (!statement || !statement->PassResults(counts)) return false;
    // One count per step is required, so that changed[i] belongs to steps[i]. A false return rolls
    // nothing back; that is left to the caller.
    if (counts.size() != steps.size()) {
        NoteError("the statements did not all run");
        return false;
    }
    changed.assign(counts.begin(), counts.end());
    m_changes = counts.back();
    if (m_writing) m_ownChangesPending += bumps;
    return true;
}

bool CPostgresConnection::SingleInteger(const CString& sql, long long& value, bool& isNull) {
    std::unique_ptr<CDbStatement> statement = Prepare(sql, {});
    if (!statement) return false;
    CDbStatement::StepResult step = statement->Step();
    if (step == CDbStatement::Failed) return false;
    // No row at all is reported like a NULL: isNull true and value 0. On failure neither output is
    // touched.
    isNull = step == CDbStatement::Done || statement->ColumnType(0) == DbValueType::Null;
    value = isNull ? 0 : statement->ColumnInteger(0);
    return true;
}

bool CPostgresConnection::LeaveAutocommit() {
    if (m_inTransaction) {
        NoteError("a change is already under way");
        return false;
    }
    // With autocommit off the driver opens the transaction by itself at the next statement, so no
    // BEGIN is written here.
    if (!OdbcSucceeded(SQLSetConnectAttrW(m_handle->Get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        NoteConnectionFailure();
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool CPostgresConnection::EndTransaction(bool commit) {
    bool ended = OdbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, m_handle->Get(), commit ? SQL_COMMIT : SQL_ROLLBACK));
    // The diagnostics are read before the next call on the same handle, which would replace them.
    if (!ended) NoteConnectionFailure();
    SQLSetConnectAttrW(m_handle->Get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    // Reset even when ending failed, so a new transaction can start. Clearing the waiting text
    // keeps an unused lock or isolation level from going out with a later statement.
    m_inTransaction = false;
    m_writing = false;
    m_aheadOfNext.clear();
    m_ownChangesPending = 0;
    return ended;
}

bool CPostgresConnection::BeginWrite() {
    if (!m_canWrite) {
        NoteError("此定额库只能查看，不能修改。", DbErrorKind::ReadOnly);
        return false;
    }
    if (!LeaveAutocommit()) return false;
    m_writing = true;
    m_ownChangesPending = 0;
    // Taken before the write's first statement runs, in its round trip.
    m_aheadOfNext = Dialect().BeginWrite().ToUtf16();
    return true;
}

bool CPostgresConnection::Commit() {
    if (!m_inTransaction) {
        NoteError("no change is under way");
        return false;
    }
    // EndTransaction zeroes the pending count, so it is saved first; a failed commit adds nothing.
    long long own = m_ownChangesPending;
    if (!EndTransaction(true)) return false;
    m_ownChanges += own;
    return true;
}

void CPostgresConnection::Rollback() {
    // After a failed Commit the flag is already cleared, so a Rollback that follows does nothing
    // and the commit's error stays.
    if (!m_inTransaction) return;
    // The reason, not the rollback's outcome, stays the last error.
    CString error = LastError();
    DbErrorKind kind = LastErrorKind();
    EndTransaction(false);
    NoteError(error, kind);
}

bool CPostgresConnection::BeginRead() {
    // m_writing stays false, so no bumps are counted. PostgreSQL accepts the isolation level only
    // before the transaction's first query.
    if (!LeaveAutocommit()) return false;
    // The first statement of the transaction, sent with the first read.
    m_aheadOfNext = L"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
    return true;
}

bool CPostgresConnection::ReadChangeMarker(long long& marker) {
    long long counter = 0;
    bool isNull = false;
    if (!SingleInteger("SELECT n FROM qv_change", counter, isNull)) return false;
    // Own commits leave the marker unchanged: if the counter stands at 10 and this session commits
    // three updates, the marker is 13 less 3, still 10. Another session's update then makes it 11.
    marker = counter - m_ownChanges;
    return true;
}
