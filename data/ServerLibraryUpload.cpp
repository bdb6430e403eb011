/*
 * Copies the two library tables, index and ysdek, from one connection to another, and tells
 * whether a server schema already holds such tables. UploadLibrary first prepares both source
 * reads and takes their columns, so a source that cannot be queried fails before the server is
 * touched. One write transaction then makes the tables, sends the rows in batches and moves the
 * key counters. UploadLibrary does not call HoldsLibraryTables itself.
 */
#include "ServerLibraryUpload.h"

#include <memory>
#include <vector>

#include "CopiedValue.h"
#include "TableData.h"

namespace {
// Rows a statement: one round trip carries this many.
const size_t kRowsAStatement = 200;

// A file's declared type as one of the four the dialects know.
std::wstring StorageClass(const std::wstring& declared) {
    // The first match wins: BIGINT gives INTEGER, LONG BINARY gives BLOB because LONG counts only
    // as the whole name, and VARCHAR(50) or an empty type falls through to TEXT.
    std::wstring upper;
    for (wchar_t ch : declared) upper += static_cast<wchar_t>(towupper(ch));
    if (upper.find(L"INT") != std::wstring::npos || upper == L"COUNTER" || upper == L"LONG") return L"INTEGER";
    if (upper.find(L"REAL") != std::wstring::npos || upper.find(L"DOUB") != std::wstring::npos ||
        upper.find(L"FLOA") != std::wstring::npos)
        return L"REAL";
    if (upper.find(L"BLOB") != std::wstring::npos || upper.find(L"BINARY") != std::wstring::npos) return L"BLOB";
    return L"TEXT";
}

// Three columns and two rows give VALUES (?, ?, ?), (?, ?, ?). No column names are listed, so the
// values must come in the table's own column order; rows must be at least 1.
CString InsertText(const CSqlDialect& dialect, const char* table, size_t columns, size_t rows) {
    CString one = "(";
    for (size_t i = 0; i < columns; ++i) one += i == 0 ? "?" : ", ?";
    one += ")";
    CString sql = "INSERT INTO " + dialect.Quote(table) + " VALUES ";
    for (size_t r = 0; r < rows; ++r) sql += r == 0 ? one : ", " + one;
    return sql;
}

struct SourceTable {
    const char* name;
    std::unique_ptr<CDbStatement> rows;
    std::vector<ColumnDef> columns;
};
}  // namespace

bool HoldsLibraryTables(CDbConnection& server, bool& holds, std::wstring& message) {
    std::unique_ptr<CDbStatement> found = server.Prepare(
        "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() AND "
        "table_name IN ('index', 'ysdek', 'qv_change')",
        {});
    if (!found || found->Step() != CDbStatement::Row) {
        message = server.LastError().ToUtf16();
        return false;
    }
    holds = found->ColumnInteger(0) != 0;
    return true;
}

bool UploadLibrary(CDbConnection& from, CDbConnection& server, std::wstring& message,
                   const std::function<void(long long rows)>& onRows) {
    const CSqlDialect& source = from.Dialect();
    SourceTable tables[] = {{"index", nullptr, {}}, {"ysdek", nullptr, {}}};
    for (SourceTable& table : tables) {
        table.rows = from.Prepare("SELECT * FROM " + source.Quote(table.name) + source.InKeyOrder(), {});
        if (!table.rows) {
            message = L"无法读取 [" + CString(table.name).ToUtf16() + L"]：" + from.LastError().ToUtf16();
            return false;
        }
        for (int i = 0; i < table.rows->ColumnCount(); ++i)
            table.columns.push_back({table.rows->ColumnName(i), StorageClass(table.rows->DeclaredType(i))});
    }
    if (!server.BeginWrite()) {
        message = server.LastError().ToUtf16();
        return false;
    }
    const CSqlDialect& dialect = server.Dialect();
    bool ok = true;
    // After the first failure the remaining statements are skipped, so the server's last error
    // stays the one that counts.
    for (const std::wstring& sql : dialect.CreateLibrary(tables[0].columns, tables[1].columns))
        ok = ok && server.Run(CString::FromUtf16(sql.c_str()));
    long long written = 0;
    for (SourceTable& table : tables) {
        size_t columns = table.columns.size();
        CString full = InsertText(dialect, table.name, columns, kRowsAStatement);
        SqlParams batch;
        size_t inBatch = 0;
        CDbStatement::StepResult step = CDbStatement::Done;
        // 450 rows in a table go as 200, 200 and 50: only the last, shorter batch needs a
        // statement of its own. onRows hears the running total over both tables, and only after a
        // stored batch.
        auto flush = [&] {
            if (inBatch == 0) return true;
            bool stored = server.Run(inBatch == kRowsAStatement ? full : InsertText(dialect, table.name, columns, inBatch), batch);
            written += static_cast<long long>(inBatch);
            batch.clear();
            inBatch = 0;
            if (stored && onRows) onRows(written);
            return stored;
        };
        while (ok && (step = table.rows->Step()) == CDbStatement::Row) {
            for (int i = 0; i < static_cast<int>(columns); ++i) batch.push_back(CopiedValue(*table.rows, i));
            if (++inBatch == kRowsAStatement) ok = flush();
        }
        // The step is Failed only when the read itself broke; a refused server batch leaves it at
        // Row, and its reason is taken from the server below.
        if (step == CDbStatement::Failed) {
            message = L"读取源定额库失败：" + from.LastError().ToUtf16();
            server.Rollback();
            return false;
        }
        ok = ok && flush();
        CString key = dialect.Quote(CString::FromUtf16(table.columns[0].name.c_str()));
        CString counter = dialect.KeyCounterPastLargest(dialect.Quote(table.name), key);
        if (ok && !counter.IsEmpty())
            ok = server.Run(counter, {dialect.Quote(table.name), CSqlValue(std::wstring_view(table.columns[0].name))});
        table.rows.reset();
    }
    if (!ok || !server.Commit()) {
        message = server.LastError().ToUtf16();
        server.Rollback();
        return false;
    }
    return true;
}
