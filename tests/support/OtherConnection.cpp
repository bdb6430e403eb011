/*
 * Opens a second SQLite connection to an existing library file and reports failures to GoogleTest
 * instead of throwing. Statements run through Exec, which converts them to UTF-8, so a transaction
 * begun in one call stays open over later calls until something ends it.
 */
#include "OtherConnection.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "sqlite3.h"

namespace fixture {
namespace {
std::string Utf8(const CString& text) {
    std::wstring wide = text.ToUtf16();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], bytes, nullptr, nullptr);
    // The -1 length makes both conversions count the terminating null, so "ab" yields 3 bytes and
    // is cut back to 2.
    out.resize(out.size() - 1);
    return out;
}
}  // namespace

OtherConnection::OtherConnection(const CString& path) : m_db(nullptr) {
    if (sqlite3_open_v2(Utf8(path).c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.GetString() << ": " << sqlite3_errmsg(m_db);
    sqlite3_busy_timeout(m_db, 5000);
}

OtherConnection::~OtherConnection() {
    // Autocommit is off just while a transaction is open, so nothing is rolled back after a
    // commit.
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

void OtherConnection::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, Utf8(CString(sql.c_str())).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << "\n" << sql;
        sqlite3_free(error);
    }
}

void OtherConnection::BeginLargeWrite(int rows) {
    Exec("PRAGMA cache_size = 8");
    Exec("BEGIN");
    // Rows already stored grow, so their pages split; those pages, written
    // first, are the first to leave the cache for the file.
    Exec("UPDATE [ysdek] SET fxname = fxname || printf('%0100d', 0)");
    char sql[256];
    // With rows = 3 this adds the codes 101.0.0 to 103.0.0, each name 200 digits long.
    snprintf(sql, sizeof sql,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
             "INSERT INTO [index](sura, suraname) SELECT (i + 100) || '.0.0', printf('%%0200d', i) FROM n",
             rows);
    Exec(sql);
}

}  // namespace fixture
