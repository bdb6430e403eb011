/*
 * Gives a test its own PostgreSQL database with a folder holding a DSN file that points at it. The
 * constructor reads port and data directory from the cluster's server.ini, creates and fills the
 * database, then writes the DSN; the destructor drops both again. Port 0 stands for no server
 * throughout, and database work is then skipped on both ends. Filling and reading back share one
 * lazily opened admin connection, while creating and dropping the database go through separate
 * connections to "postgres".
 */
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include "../../data/LibraryCreator.h"
#include "../../data/PostgresConnection.h"
#include "../../data/PostgresDialect.h"
#include "../../data/Recordset.h"
#include "../../data/ServerAddress.h"

namespace fixture {
namespace {
std::wstring Wide(const std::string& ansi) { return CString(ansi.c_str()).ToUtf16(); }

// ASSERT_TRUE leaves only this helper, so a caller carries on with its next statement after a
// failure has been recorded.
void Run(CPostgresConnection& connection, const std::string& sql) {
    ASSERT_TRUE(connection.Run(CString(sql.c_str()))) << sql << "\n" << connection.LastError().GetString();
}

// Accepts plain digits only: "12" passes, while null, "", "-5" and "1.5" do not.
bool IsWholeNumber(const char* text) {
    if (!text || !*text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

// Keeps a null pointer apart from "": the first is stored as SQL NULL, the second as text.
CSqlValue TextOrNull(const char* text) { return text ? CSqlValue(text) : CSqlValue::NullValue(); }
}  // namespace

// A missing file or key yields the defaults passed to each read, so the port becomes 0. EXPECT_NE
// records the failure without stopping, and callers must test the port themselves.
ServerInfo ReadServerInfo(const char* cluster) {
    ServerInfo info;
    CString file = CString(QV_PG_DIR) + "/" + cluster + "/server.ini";
    char value[512] = {};
    GetPrivateProfileStringA("server", "port", "0", value, sizeof value, file);
    info.port = atoi(value);
    GetPrivateProfileStringA("server", "data", "", value, sizeof value, file);
    info.dataDir = value;
    GetPrivateProfileStringA("server", "prompted", "", value, sizeof value, file);
    info.promptedPassword = value;
    EXPECT_NE(info.port, 0) << "no server: " << file.GetString() << " is missing (the PostgreSQL cluster of the run did not start)";
    return info;
}

std::wstring ServerConnectionString(const ServerInfo& server, const std::string& database, const std::string& user) {
    return L"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_wstring(server.port) + L";Database=" + Wide(database) +
           L";Uid=" + Wide(user) + ServerDriverOptions();
}

// Returns null after recording a test failure, so callers that can go on without a connection have
// to check.
std::unique_ptr<CPostgresConnection> ConnectToServer(const ServerInfo& server, const std::string& database, const std::string& user) {
    ServerRefusal refusal = ServerRefusal::None;
    CString detail;
    std::unique_ptr<CPostgresConnection> connection =
        CPostgresConnection::Connect(ServerConnectionString(server, database, user), refusal, detail);
    EXPECT_TRUE(connection) << detail.GetString();
    return connection;
}

// Probes without recording a failure, for callers to whom a refusal is an ordinary answer. The
// connection is a temporary and closes before the function returns.
bool ConnectToServerQuietly(const ServerInfo& server) {
    ServerRefusal refusal = ServerRefusal::None;
    CString detail;
    return CPostgresConnection::Connect(ServerConnectionString(server, "postgres", "qv_admin"), refusal, detail) != nullptr;
}

ServerLibrary::ServerLibrary(const std::vector<Chapter>& chapters, const std::vector<Quota>& quotas, const ServerOptions& options)
    : m_options(options), m_server(ReadServerInfo(options.cluster.c_str())), m_name(options.name.c_str()) {
    // Process id plus a running count keeps databases of parallel test processes apart: the second
    // library made in process 4120 is qvt_4120_2.
    static int made = 0;
    m_database = "qvt_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++made);
    m_baseDir = MakeTempFolder("qvserver");
    CreateDirectoryA(m_baseDir + "\\定额库", nullptr);
    if (m_server.port != 0) Make(chapters, quotas);
    // Written even without a server or with an empty database. The extra lines come last, directly
    // behind the line break that ends DsnLines.
    WriteDsn(DsnLines(options.user) + options.dsnExtra);
}

// Separate from the constructor because ASSERT_TRUE needs a function returning void; a failed
// assertion here ends the filling early.
void ServerLibrary::Make(const std::vector<Chapter>& chapters, const std::vector<Quota>& quotas) {
    {
        std::unique_ptr<CPostgresConnection> postgres = ConnectToServer(m_server, "postgres");
        if (!postgres) return;
        // A database of the same name can survive from an earlier process with the same id.
        // PostgreSQL cannot drop the database a session is connected to, hence the connection to
        // "postgres".
        Run(*postgres, "DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)");
        Run(*postgres, "CREATE DATABASE " + m_database);
    }
    // The empty option leaves a database without tables, grants or rows.
    if (m_options.empty) return;
    CPostgresConnection& admin = Admin();
    for (const std::wstring& statement :
         CPostgresDialect::Instance().CreateLibrary(CLibraryCreator::ChapterColumns(), CLibraryCreator::QuotaColumns()))
        ASSERT_TRUE(admin.Run(CString::FromUtf16(statement.c_str()))) << admin.LastError().GetString();
    // Grants follow the table creation since they name existing tables. qv_engineer and
    // qv_prompted may change rows and advance the counter; qv_reader and qv_mistaken get SELECT
    // only. Sequence rights are needed for inserts that draw their key from a sequence.
    AdminRun("GRANT SELECT, INSERT, UPDATE, DELETE ON \"index\", \"ysdek\" TO qv_engineer");
    AdminRun("GRANT SELECT, UPDATE ON qv_change TO qv_engineer");
    AdminRun("GRANT USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA public TO qv_engineer");
    AdminRun("GRANT SELECT ON \"index\", \"ysdek\", qv_change TO qv_reader, qv_prompted, qv_mistaken");
    AdminRun("GRANT INSERT, UPDATE, DELETE ON \"index\", \"ysdek\" TO qv_prompted");
    AdminRun("GRANT UPDATE ON qv_change TO qv_prompted");
    AdminRun("GRANT USAGE, UPDATE ON ALL SEQUENCES IN SCHEMA public TO qv_prompted");
    for (const Chapter& chapter : chapters)
        ASSERT_TRUE(admin.Run("INSERT INTO \"index\" (sura, suraname) VALUES (?, ?)", {TextOrNull(chapter.code), TextOrNull(chapter.name)}))
            << admin.LastError().GetString();
    for (const Quota& quota : quotas) {
        // Digits are bound as an integer and anything else as text, so "12" goes in as the number
        // 12 but "12a" as a string; null stays NULL.
        CSqlValue unitCode = !quota.unitCode ? CSqlValue::NullValue()
                             : IsWholeNumber(quota.unitCode) ? CSqlValue(static_cast<long long>(_atoi64(quota.unitCode)))
                                                             : CSqlValue(quota.unitCode);
        ASSERT_TRUE(admin.Run("INSERT INTO \"ysdek\" (denumber, fxname, danw, unitcode, sura) VALUES (?, ?, ?, ?, ?)",
                              {TextOrNull(quota.number), TextOrNull(quota.name), TextOrNull(quota.unit), unitCode,
                               TextOrNull(quota.code)}))
            << admin.LastError().GetString();
    }
}

ServerLibrary::~ServerLibrary() {
    // Closes the fixture's own session before its database is dropped; FORCE ends sessions others
    // still hold.
    m_admin.reset();
    if (m_server.port != 0) {
        ServerRefusal refusal;
        CString detail;
        // Calls Connect directly instead of ConnectToServer, so a server that has stopped by now
        // adds no test failure during cleanup.
        std::unique_ptr<CPostgresConnection> postgres =
            CPostgresConnection::Connect(ServerConnectionString(m_server, "postgres", "qv_admin"), refusal, detail);
        if (postgres) postgres->Run(CString(("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)").c_str()));
    }
    RemoveTree(m_baseDir);
}

// Opened on first use and then kept, so the database must already exist when this is first called.
CPostgresConnection& ServerLibrary::Admin() {
    if (!m_admin) m_admin = ConnectToServer(m_server, m_database);
    return *m_admin;
}

CString ServerLibrary::DsnPath() const { return m_baseDir + "\\定额库\\" + m_name + ".dsn"; }
CString ServerLibrary::BackupPath() const { return m_baseDir + "\\备份定额库\\" + m_name + ".mdb"; }

std::string ServerLibrary::DsnLines(const std::string& user) const {
    return "DRIVER=PostgreSQL Unicode\r\nSERVER=127.0.0.1\r\nPORT=" + std::to_string(m_server.port) + "\r\nDATABASE=" + m_database +
           "\r\nUID=" + user + "\r\n";
}

// Puts the section header in front, so callers pass only the key lines, each ended by CRLF.
void ServerLibrary::WriteDsn(const std::string& lines) const { WriteFileBytes(DsnPath(), "[ODBC]\r\n" + lines); }

void ServerLibrary::AdminRun(const std::string& sql) { Run(Admin(), sql); }

// Sorted by the first column, the key, so tests can compare rows by position. The null flags let a
// test tell NULL from empty text.
std::vector<StoredChapter> ServerLibrary::Chapters() {
    std::vector<StoredChapter> rows;
    CRecordset found;
    EXPECT_TRUE(found.Open(Admin(), "SELECT * FROM \"index\" ORDER BY 1", {})) << Admin().LastError().GetString();
    for (; !found.IsEOF(); found.MoveNext()) {
        StoredChapter row{found.GetKey(0), CString(), CString(), false, false};
        found.GetText("sura", row.code, row.codeNull);
        found.GetText("suraname", row.name, row.nameNull);
        rows.push_back(row);
    }
    return rows;
}

std::vector<StoredQuota> ServerLibrary::Quotas() {
    std::vector<StoredQuota> rows;
    CRecordset found;
    EXPECT_TRUE(found.Open(Admin(), "SELECT * FROM \"ysdek\" ORDER BY 1", {})) << Admin().LastError().GetString();
    for (; !found.IsEOF(); found.MoveNext()) {
        StoredQuota row;
        row.key = found.GetKey(0);
        // Overwritten by each read and then dropped: a quota row does not report which of its
        // fields were NULL.
        bool isNull = false;
        found.GetText("denumber", row.number, isNull);
        found.GetText("fxname", row.name, isNull);
        found.GetText("danw", row.unit, isNull);
        found.GetText("unitcode", row.unitCode, isNull);
        found.GetText("sura", row.code, isNull);
        rows.push_back(row);
    }
    return rows;
}

long long ServerLibrary::ChangeCounter() {
    CRecordset found;
    EXPECT_TRUE(found.Open(Admin(), "SELECT n FROM qv_change", {}));
    // -1 means the counter table has no row, which keeps that case apart from a counter at 0.
    return found.IsEOF() ? -1 : found.GetKey(0);
}

}  // namespace fixture
