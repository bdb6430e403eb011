#pragma once
// A team's library on the test run's PostgreSQL cluster: a database of its
// own made with the module's own schema (its tables, the unique chapter
// code, the change counter), the test roles' rights on it, and a base
// folder holding 定额库\<name>.dsn that names it. The cluster is started by
// CTest before the server tests (scripts/pg-cluster.sh); its port and the
// roles' passwords are in the files it writes.
#include <memory>
#include <string>
#include <vector>

#include "../../framework/CString.h"
#include "LibraryFixture.h"

class CPostgresConnection;

namespace fixture {

// One cluster of the run: "shared" (every server test) or "private" (the
// test that stops its server).
struct ServerInfo {
    int port = 0;
    std::string dataDir;           // the cluster's data folder, as the server sees it
    std::string promptedPassword;  // qv_prompted's, which no password file holds
};
// Fails the test (and returns port 0) when the cluster's file is not there.
ServerInfo ReadServerInfo(const char* cluster = "shared");
// A connection string for the cluster, without a password (the password file gives it).
std::wstring ServerConnectionString(const ServerInfo& server, const std::string& database, const std::string& user);
// Connects as that role, failing the test when it cannot.
std::unique_ptr<CPostgresConnection> ConnectToServer(const ServerInfo& server, const std::string& database,
                                                     const std::string& user = "qv_admin");

// Whether the server answers a new connection (no test failure when it does not).
bool ConnectToServerQuietly(const ServerInfo& server);

struct ServerOptions {
    ServerOptions() {}
    std::string name = "测试库";
    std::string user = "qv_engineer";  // the role the .dsn names
    std::string cluster = "shared";
    std::string dsnExtra;              // more lines of [ODBC], CRLF-ended
    bool empty = false;                // the database only, no library in it (an upload's target)
};

class ServerLibrary {
public:
    ServerLibrary(const std::vector<Chapter>& chapters, const std::vector<Quota>& quotas, const ServerOptions& options = ServerOptions());
    ~ServerLibrary();
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    const ServerInfo& Server() const { return m_server; }
    const std::string& Database() const { return m_database; }
    const CString& BaseDir() const { return m_baseDir; }
    const CString& Name() const { return m_name; }
    CString DsnPath() const;
    CString BackupPath() const;
    // Writes the .dsn again with these lines in [ODBC] (CRLF-ended).
    void WriteDsn(const std::string& lines) const;
    std::string DsnLines(const std::string& user) const;

    // Runs statements as the administrator in the library's database; fails the test on error.
    void AdminRun(const std::string& sql);
    std::vector<StoredChapter> Chapters();
    std::vector<StoredQuota> Quotas();
    long long ChangeCounter();

private:
    void Make(const std::vector<Chapter>& chapters, const std::vector<Quota>& quotas);
    CPostgresConnection& Admin();

    ServerOptions m_options;
    ServerInfo m_server;
    std::string m_database;
    CString m_baseDir;
    CString m_name;
    std::unique_ptr<CPostgresConnection> m_admin;
};

}  // namespace fixture
