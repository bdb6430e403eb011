#pragma once
// A team's library on a PostgreSQL server, reached through psqlODBC with the
// W entry points. Writes take one advisory lock of the library ahead of
// their first statement, so code allocation and the quota-number check are
// serialized on the server as the file's write lock serializes them; reads
// of several statements see one state (REPEATABLE READ). The change marker
// is the one-row counter that statement triggers bump, less the bumps of
// this session's own commits. Each call is a round trip: what can go along
// with another statement does.
#include <memory>
#include <string>

#include "DbConnection.h"

class COdbcConnectionHandle;
class COdbcStatement;

// Why connecting failed, as the window tells it.
enum class ServerRefusal { None, NeedsPassword, WrongPassword, Unreachable, NotALibrary, MayNotRead, Other };

class CPostgresConnection : public CDbConnection {
public:
    // Connects to a team's library and reads the role's rights on it; null
    // with the reason and the driver's words on failure.
    static std::unique_ptr<CPostgresConnection> OpenLibrary(const std::wstring& connectionString, ServerRefusal& refusal,
                                                            CString& detail);
    // Connects to a database that need not hold a library yet (an upload's
    // target, a test's administration); its role is taken as one that writes.
    static std::unique_ptr<CPostgresConnection> Connect(const std::wstring& connectionString, ServerRefusal& refusal,
                                                        CString& detail);
    ~CPostgresConnection() override;

    const CSqlDialect& Dialect() const override;
    std::unique_ptr<CDbStatement> Prepare(const CString& sql, const SqlParams& params) override;
    // The same with UTF-16 text, for statements that carry names the code page may not hold.
    std::unique_ptr<CDbStatement> PrepareWide(const std::wstring& sql, const SqlParams& params);
    bool RunInTurn(const std::vector<SqlStep>& steps, std::vector<int>& changed) override;
    int Changes() const override { return static_cast<int>(m_changes); }
    bool IsRemote() const override { return true; }
    bool BeginWrite() override;
    bool Commit() override;
    void Rollback() override;
    bool BeginRead() override;
    bool InTransaction() const override { return m_inTransaction; }
    bool CanWrite() const override { return m_canWrite; }
    bool ReadChangeMarker(long long& marker) override;

private:
    CPostgresConnection();
    bool LeaveAutocommit();
    bool EndTransaction(bool commit);
    // The driver's session, before any statement of ours.
    static std::unique_ptr<CPostgresConnection> Reach(const std::wstring& connectionString, ServerRefusal& refusal, CString& detail);
    bool ReadRights(ServerRefusal& refusal);
    bool SingleInteger(const CString& sql, long long& value, bool& isNull);
    // Executes the text, with the statement waiting to go ahead of it.
    std::unique_ptr<COdbcStatement> Send(const std::wstring& sql, const SqlParams& params);
    void NoteStatementFailure(const std::wstring& text, const std::wstring& state);
    void NoteConnectionFailure();

    std::unique_ptr<COdbcConnectionHandle> m_handle;
    long long m_changes = 0;
    bool m_inTransaction = false;
    bool m_writing = false;
    bool m_canWrite = false;
    // The counter's bumps of this session's committed writes, and of the
    // write under way.
    long long m_ownChanges = 0;
    long long m_ownChangesPending = 0;
    // Begun and not yet sent: the write's lock, the read's isolation level.
    // It goes ahead of the transaction's first statement, in its round trip.
    std::wstring m_aheadOfNext;
};
