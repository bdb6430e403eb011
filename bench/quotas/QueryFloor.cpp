/*
 * Times a chapter's query by itself. Each round prepares, steps through and finalizes its own
 * statement, so preparation is part of the figure, while the connection stays open and later
 * rounds can find pages in SQLite's cache. A file that cannot be opened gives an empty vector.
 */
#include "QueryFloor.h"

#include "../BenchTiming.h"
#include "sqlite3.h"

namespace bench {
namespace {
// Steps through the chapter's rows, fetching the number, name, unit and unit code as UTF-16.
int ReadRows(sqlite3* db, const char* code) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM [ysdek] WHERE sura = ?", -1, &statement, nullptr) != SQLITE_OK) return -1;
    sqlite3_bind_text(statement, 1, code, -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        int fetched = 0;
        for (int column = 1; column <= 4; ++column) fetched += sqlite3_column_text16(statement, column) != nullptr;
        // A row with a NULL among the four adds up to 3 or less and is not counted.
        rows += fetched == 4;
    }
    sqlite3_finalize(statement);
    return rows;
}
}  // namespace

std::vector<double> MeasureQueryFloor(const CString& path, const char* code, int rounds, int& rowsRead) {
    std::vector<double> times;
    sqlite3* db = nullptr;
    std::wstring widePath = path.ToUtf16();
    if (sqlite3_open16(widePath.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must be closed.
        sqlite3_close(db);
        return times;
    }
    for (int round = 0; round < rounds; ++round) {
        double start = NowMs();
        rowsRead = ReadRows(db, code);
        times.push_back(NowMs() - start);
    }
    sqlite3_close(db);
    return times;
}

}  // namespace bench
