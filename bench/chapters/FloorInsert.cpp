// Floor for the ordered insertion: the two set-based statements that move
// every row after the reference row, in one transaction, on the same file.
// Usage: floor_insert <library path> <reference code> <result file>
#include <windows.h>

#include <string>

#include "BenchClock.h"
#include "sqlite3.h"

namespace {
// Runs a query for one number; -1 when it yields no row. A null code binds nothing, for queries
// without a parameter.
long long Single(sqlite3* db, const char* sql, const char* code) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code) sqlite3_bind_text(statement, 1, code, -1, SQLITE_TRANSIENT);
    long long value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// Both statements that use this take the same range: ids above `after`, up to and including
// `last`.
bool Run(sqlite3* db, const char* sql, long long after, long long last) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_int64(statement, 1, after);
    sqlite3_bind_int64(statement, 2, last);
    bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    int units = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
    std::wstring path(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, &path[0], units);
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) return 1;
    long long after = Single(db, "SELECT MIN(id) FROM [index] WHERE sura = ?", argv[2]);
    // Read before anything is copied: the copies get ids above it, so this upper bound keeps the
    // DELETE off them. With ids 1 to 5 and after = 2, rows 3, 4, 5 are copied to 6, 7, 8 and then
    // deleted, leaving 1, 2, 6, 7, 8 in the same order.
    long long last = Single(db, "SELECT MAX(id) FROM [index]", nullptr);

    // Opening the file and the two lookups stay outside the clock.
    double start = NowMs();
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              Run(db, "INSERT INTO [index] (sura, suraname) SELECT sura, suraname FROM [index] WHERE id > ? AND id <= ? ORDER BY id",
                  after, last) &&
              Run(db, "DELETE FROM [index] WHERE id > ? AND id <= ?", after, last) &&
              sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    double ms = NowMs() - start;
    sqlite3_close(db);
    // No result file is written on failure, which RunFloor reports as -1.
    if (!ok) return 1;
    WriteResult(argv[3], ms);
    return 0;
}
