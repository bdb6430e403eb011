/*
 * Puts the chapter rows of a library into a given order by storing them again, so that their row
 * keys follow that order. A backup is published before the first change, and the rewrite then runs
 * in one transaction: rows from the first misplaced one onward are saved to a temporary table,
 * deleted and inserted anew. On success the backup stays and its path goes back to the caller.
 */
#include "LibraryRepairer.h"

#include <windows.h>

#include <cstdio>

#include "../data/LibrarySchema.h"
#include "../data/Recordset.h"
#include "../data/StagedFile.h"

namespace {
// The row key is an automatically numbered INTEGER PRIMARY KEY, so rows
// stored again are numbered in the order they are written.
bool KeyIsRowNumber(CDbConnection& connection) {
    CRecordset rows;
    if (!rows.Open(connection, "SELECT type, pk FROM pragma_table_info('index') WHERE cid = 0", {}) || rows.IsEOF()) return false;
    CString type;
    bool isNull = false;
    long long primaryKey = 0;
    // `pk` is the column's place in the primary key, counted from 1, with 0 for a column outside
    // it. The declared type keeps the case it was written in, hence the comparison that ignores
    // case.
    return rows.GetText(0, type, isNull) && !isNull && lstrcmpiA(type, "INTEGER") == 0 && rows.GetInteger(1, primaryKey) &&
           primaryKey == 1;
}

// Starts at column 1: leaving out the row key is what makes SQLite assign new ones on insert.
// `lossy` is only ever set, never cleared, so one variable can collect the result of several
// calls.
CString ColumnList(const TableData& data, const char* prefix, bool& lossy) {
    CString list;
    for (size_t i = 1; i < data.columns.size(); ++i) {
        bool columnLossy = false;
        CString name = CString::FromUtf16(data.columns[i].name.c_str(), static_cast<int>(data.columns[i].name.size()), columnLossy);
        lossy = lossy || columnLossy;
        if (i > 1) list += ", ";
        list += prefix;
        list += QuoteIdentifier(name);
    }
    return list;
}
}  // namespace

std::wstring CLibraryRepairer::BackupPathFor(const std::wstring& path) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    // The stamp takes 5 + 8 + 1 + 6 = 20 characters plus the terminating zero, within the 32
    // given.
    swprintf(stamp, 32, L".bak-%04d%02d%02d-%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    return path + stamp;
}

// `order` holds indices into the chapter rows: place i receives row order[i]. It must name every
// row exactly once, and the rows must be as the file stores them now, in ascending key order.
bool CLibraryRepairer::Apply(CLibraryFile& file, const LibraryContents& contents, const std::vector<size_t>& order,
                             std::wstring& backup, std::wstring& message) {
    CDbConnection& connection = file.Connection();
    const TableData& chapters = contents.chapters;
    // Leading rows already in place keep their keys. For the order 0, 1, 3, 2, 4 `first` becomes
    // 2, and only the last three rows are stored again.
    size_t first = 0;
    while (first < order.size() && order[first] == first) ++first;
    // Nothing to move: the file is not touched and no backup is made, so `backup` is left as it
    // came.
    if (first == order.size()) return true;
    if (!KeyIsRowNumber(connection)) {
        message = L"表 [index] 的第一列不是自动编号的行键，无法重排";
        return false;
    }
    bool lossy = false;
    CString keyName = CString::FromUtf16(chapters.columns[0].name.c_str(), static_cast<int>(chapters.columns[0].name.size()), lossy);
    CString key = QuoteIdentifier(keyName);
    CString columns = ColumnList(chapters, "", lossy);
    CString savedColumns = ColumnList(chapters, "s.", lossy);
    if (lossy) {
        message = L"表 [index] 的列名含有 GBK 无法表示的字符";
        return false;
    }
    backup = BackupPathFor(file.Path());
    // Copied under a temporary name first: a copy cut short by a kill is never
    // taken for the backup.
    CStagedFile staged(backup);
    staged.RemoveAbandoned();
    std::wstring error;
    if (!CopyFileW(file.Path().c_str(), staged.Staged().c_str(), FALSE) || !staged.Publish(error)) {
        staged.Remove();
        message = L"无法写入备份文件：" + backup;
        backup.clear();
        return false;
    }
    // With keys ascending, "key >= firstKey" selects exactly the rows from `first` onward, for the
    // save and the delete alike.
    long long firstKey = chapters.rows[first][0].integer;
    bool ok = connection.BeginWrite() &&
              connection.Run("CREATE TEMP TABLE qv_order(position INTEGER PRIMARY KEY, old_key INTEGER)") &&
              connection.Run(CString("CREATE TEMP TABLE qv_saved AS SELECT * FROM ") + schema::kChapterTable + " WHERE " + key + " >= ?",
                             {firstKey}) &&
              connection.Run(CString("CREATE INDEX temp.qv_saved_key ON qv_saved(") + key + ")");
    // Pairs each new place with the old key of the row that belongs there.
    for (size_t i = first; ok && i < order.size(); ++i)
        ok = connection.Run("INSERT INTO qv_order(position, old_key) VALUES(?, ?)",
                            {static_cast<long long>(i), chapters.rows[order[i]][0].integer});
    // The delete must follow the save, and the insert the delete, so that new keys are numbered
    // from the rows left in place. ORDER BY sets the numbering. The join drops any saved row that
    // `order` does not name.
    ok = ok && connection.Run(CString("DELETE FROM ") + schema::kChapterTable + " WHERE " + key + " >= ?", {firstKey}) &&
         connection.Run(CString("INSERT INTO ") + schema::kChapterTable + "(" + columns + ") SELECT " + savedColumns +
                        " FROM qv_order o JOIN qv_saved s ON s." + key + " = o.old_key ORDER BY o.position") &&
         connection.Run("DROP TABLE qv_saved") && connection.Run("DROP TABLE qv_order") && connection.Commit();
    // The error is read before Rollback, which could replace it. The backup goes too, since the
    // library is as it was, and an empty `backup` tells the caller there is none.
    if (!ok) {
        message = L"重排失败，定额库未改变：" + connection.LastError().ToUtf16();
        connection.Rollback();
        DeleteFileW(backup.c_str());
        backup.clear();
        return false;
    }
    return true;
}
