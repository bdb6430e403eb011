/*
 * Fills a library's ysdek table with generated quota items in a single SQL statement, so a failure
 * leaves no part of the batch behind.
 */
#include "BenchItems.h"

#include "sqlite3.h"

bool AddQuotaItems(const CString& path, int items) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open16(path.ToUtf16().c_str(), &db) == SQLITE_OK;
    CString sql;
    // Row ids must run from 1 without gaps: with 20,000 rows, item 1 takes id 2 and item 20,000 id
    // 1.
    sql.Format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
               "INSERT INTO ysdek(denumber, fxname, danw, unitcode, sura) "
               "SELECT 'B-' || i, 'item ' || i, 'm3', 3, (SELECT sura FROM [index] WHERE id = 1 + i %% (SELECT count(*) FROM [index])) "
               "FROM n",
               items);
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
