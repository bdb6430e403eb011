/*
 * Reads a table, or SQLite's own integrity report, directly through the SQLite C API. Both readers
 * open the file, prepare one statement and step it to its end, and a failure at any of these
 * stages comes back as text in the result. The database handle is declared before the statement,
 * so the statement is finalized first on the way out; sqlite3_close refuses to close a connection
 * that still has statements.
 */
#include "StoredTable.h"

#include <windows.h>

#include <cstdio>
#include <memory>

#include "sqlite3.h"

namespace fixture {
namespace {
// The first conversion call only measures and the second fills the buffer. Empty text returns
// early because WideCharToMultiByte fails on a zero length.
std::string Utf8(const CString& text) {
    std::wstring wide = text.ToUtf16();
    if (wide.empty()) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Read-write, as a reader must be to roll a hot journal back.
Db OpenReader(const CString& path, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked; it is null only when memory ran out.
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// A failed prepare leaves the handle null, so callers test the statement; error is untouched on
// success.
Statement Prepare(sqlite3* db, const std::string& sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    return Statement(raw);
}

// The tag keeps values apart that print alike: the number 7 gives "integer:7", the text 7 gives
// "text:7".
std::string Tagged(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "null";
    case SQLITE_INTEGER:
        return "integer:" + std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char number[64];
        // Seventeen significant digits tell any two different doubles apart.
        snprintf(number, sizeof number, "real:%.17g", sqlite3_column_double(statement, column));
        return number;
    }
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The length comes from SQLite, so a NUL inside the text does not cut it short.
        return "text:" + std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    default: {
        const unsigned char* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        std::string hex = "blob:";
        char pair[3];
        for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) {
            snprintf(pair, sizeof pair, "%02x", bytes[i]);
            hex += pair;
        }
        return hex;
    }
    }
}

std::string QuoteName(const std::string& name) {
    std::string quoted = "\"";
    for (char ch : name) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}
}  // namespace

StoredTable ReadStoredTable(const CString& path, const char* table) {
    StoredTable stored;
    Db db = OpenReader(path, stored.error);
    if (!db) return stored;
    // Without ORDER BY the row order is unspecified, and two readings could not be compared.
    Statement statement = Prepare(db.get(), "SELECT * FROM " + QuoteName(table) + " ORDER BY 1", stored.error);
    if (!statement) return stored;
    int columns = sqlite3_column_count(statement.get());
    for (int i = 0; i < columns; ++i) stored.columns.push_back(sqlite3_column_name(statement.get(), i));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        TableRow row;
        row.key = sqlite3_column_int64(statement.get(), 0);
        // Column 0 is already the key, so values[i - 1] belongs to columns[i].
        for (int i = 1; i < columns; ++i) row.values.push_back(Tagged(statement.get(), i));
        stored.rows.push_back(row);
    }
    // Rows read before a failure stay in the result, so error has to be checked before the rows
    // are trusted.
    if (rc != SQLITE_DONE) stored.error = sqlite3_errmsg(db.get());
    return stored;
}

std::string IntegrityCheck(const CString& path) {
    std::string error;
    Db db = OpenReader(path, error);
    if (!db) return "cannot open: " + error;
    Statement statement = Prepare(db.get(), "PRAGMA integrity_check", error);
    if (!statement) return "cannot check: " + error;
    std::string report;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (!report.empty()) report += "\n";
        const unsigned char* line = sqlite3_column_text(statement.get(), 0);
        report += line ? reinterpret_cast<const char*>(line) : "";
    }
    // An error is appended even after "ok", so a check that broke off never equals "ok".
    if (rc != SQLITE_DONE) report += (report.empty() ? "" : "\n") + std::string(sqlite3_errmsg(db.get()));
    return report;
}

std::string TextValue(const CString& ansiText) { return "text:" + Utf8(ansiText); }

// Asks only for file attributes; opening the database here could roll the journal back.
bool JournalLeft(const CString& path) { return GetFileAttributesA(path + "-journal") != INVALID_FILE_ATTRIBUTES; }

}  // namespace fixture
