/*
 * Builds the copy in an in-memory SQLite database and puts it on disk only at the end, with VACUUM
 * INTO, so a failure while reading leaves `to` untouched. Both SELECTs are prepared before
 * anything is created, because their columns decide the tables to create. The written file is then
 * opened afresh, and its row counts are compared with those kept while reading.
 */
#include "LibraryFileCopy.h"

#include "CopiedValue.h"
#include "SqliteConnection.h"
#include "SqliteDialect.h"

namespace {
DatabaseCopyOutcome Outcome(DatabaseCopyOutcome::Kind kind, const CString& detail) {
    DatabaseCopyOutcome outcome;
    outcome.kind = kind;
    outcome.detail = detail;
    return outcome;
}

struct TableCopy {
    const char* name;
    std::unique_ptr<CDbStatement> rows;
    std::vector<ColumnDef> columns;
    long long count = 0;
};

// Three columns give "VALUES(?, ?, ?)". No column is named, so values go in by position, in the
// order the SELECT gave them.
CString InsertText(const char* table, size_t columns) {
    CString sql = "INSERT INTO " + CSqliteDialect::Instance().Quote(table) + " VALUES(";
    for (size_t i = 0; i < columns; ++i) sql += i == 0 ? "?" : ", ?";
    return sql + ")";
}

// -1 stands for a count that failed; no number of rows read equals it, so the caller's comparison
// fails as well.
long long CountIn(CSqliteConnection& db, const char* table) {
    std::unique_ptr<CDbStatement> count = db.Prepare("SELECT count(*) FROM " + CSqliteDialect::Instance().Quote(table), {});
    return count && count->Step() == CDbStatement::Row ? count->ColumnInteger(0) : -1;
}
}  // namespace

DatabaseCopyOutcome CopyLibraryIntoFile(CDbConnection& from, const CString& to, const std::function<void(long long rows)>& onRows) {
    CString error;
    std::unique_ptr<CSqliteConnection> copy = CSqliteConnection::OpenInMemory(error);
    if (!copy) return Outcome(DatabaseCopyOutcome::Failed, error);
    if (!from.BeginRead()) return Outcome(DatabaseCopyOutcome::Failed, from.LastError());
    const CSqlDialect& dialect = from.Dialect();
    TableCopy tables[] = {{"index", nullptr, {}, 0}, {"ysdek", nullptr, {}, 0}};
    bool ok = true;
    for (TableCopy& table : tables) {
        table.rows = from.Prepare("SELECT * FROM " + dialect.Quote(table.name) + dialect.InKeyOrder(), {});
        ok = ok && table.rows != nullptr;
        for (int i = 0; ok && i < table.rows->ColumnCount(); ++i)
            table.columns.push_back({table.rows->ColumnName(i), table.rows->DeclaredType(i)});
        // A statement without columns counts as a damaged source too.
        ok = ok && !table.columns.empty();
        if (!ok) break;
    }
    if (!ok) {
        // Taken before the rollback, which could put another error in its place.
        CString reason = from.LastError();
        from.Rollback();
        return Outcome(DatabaseCopyOutcome::SourceDamaged, reason);
    }
    ok = copy->BeginWrite();
    for (const std::wstring& sql : CSqliteDialect::Instance().CreateLibrary(tables[0].columns, tables[1].columns))
        ok = ok && copy->Run(CString::FromUtf16(sql.c_str()));
    long long copied = 0;
    CString failure;
    for (TableCopy& table : tables) {
        CString insert = InsertText(table.name, table.columns.size());
        // Done at the start: when an earlier step failed, the loop is skipped and the source is
        // not blamed below.
        CDbStatement::StepResult step = CDbStatement::Done;
        while (ok && (step = table.rows->Step()) == CDbStatement::Row) {
            SqlParams values;
            for (int i = 0; i < table.rows->ColumnCount(); ++i) values.push_back(CopiedValue(*table.rows, i));
            ok = copy->Run(insert, values);
            ++table.count;
            // Counts on across both tables: 25000 rows are told as 10000 and 20000 here, and as
            // 25000 after the loop.
            if (onRows && ++copied % 10000 == 0) onRows(copied);
        }
        if (step == CDbStatement::Failed) {
            failure = from.LastError();
            ok = false;
        }
        // The statement goes before the transaction it reads in is ended.
        table.rows.reset();
    }
    if (ok && onRows) onRows(copied);
    if (failure.IsEmpty() && !ok) failure = copy->LastError();
    from.Rollback();  // a read only
    // SQLite refuses VACUUM inside a transaction, so the commit comes first.
    ok = ok && copy->Commit() && copy->Run("VACUUM INTO ?", {to});
    if (!ok) return Outcome(DatabaseCopyOutcome::Failed, failure.IsEmpty() ? copy->LastError() : failure);
    copy.reset();

    // The file as any reader opens it: sound, and every row read is there.
    std::unique_ptr<CSqliteConnection> written = CSqliteConnection::Open(to, error);
    if (!written) return Outcome(DatabaseCopyOutcome::Failed, error);
    std::unique_ptr<CDbStatement> check = written->Prepare("PRAGMA integrity_check", {});
    bool sound = check && check->Step() == CDbStatement::Row && check->ColumnText(0) == L"ok";
    check.reset();
    if (!sound || CountIn(*written, "index") != tables[0].count || CountIn(*written, "ysdek") != tables[1].count)
        return Outcome(DatabaseCopyOutcome::Failed, "the copy does not hold what was read");
    return Outcome(DatabaseCopyOutcome::Copied, CString());
}
