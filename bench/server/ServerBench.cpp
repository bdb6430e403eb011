// A team's library on the server against the same library in an SQLite
// file, each figure a ratio measured in the same run:
// - opening 20,000 chapters (the tree's rows) and one chapter's 10,000 items;
// - the ordered insertion on 20,000 chapter rows, committed;
// - the upload of 20,000 chapters and 200,000 items (qvlib push's writing)
//   against a floor of the same rows inserted with array binding
//   (SQL_ATTR_PARAMSET_SIZE 1000) into the same tables;
// - opening the window on the library (Creat until the window is
//   activated, through the module's export as a host calls it);
// - the round trips of each of the window's commands, from the server's log.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "../../data/ChapterStore.h"
#include "../../data/DeDatabase.h"
#include "../../data/LibraryCreator.h"
#include "../../data/PostgresConnection.h"
#include "../../data/PostgresDialect.h"
#include "../../data/QuotaStore.h"
#include "../../data/ServerAddress.h"
#include "../../data/ServerLibraryUpload.h"
#include "../../data/SqliteConnection.h"
#include "../../data/LibraryChangeMarker.h"
#include "../../data/LibraryFileCopy.h"
#include "../../data/ShortBusyWait.h"
#include "../../data/WriteTransaction.h"
#include "../../rules/StoredSubChapters.h"
#include "../../host/CreatExport.h"
#include "../BenchTiming.h"
#include "../WindowOpening.h"
#include "ServerStatementLog.h"

namespace {
const int kRuns = 5;
const int kChapters = 200, kSections = 10, kItems = 9;  // 200 + 2,000 + 18,000 = 20,200 rows
const int kQuotas = 200000, kBigChapterQuotas = 10000;

// Set once by main from the server's ini file, before the first connection; 0 means that no server
// is running.
int g_port = 0;

// With the options the module's own .dsn addresses give the driver.
std::wstring ConnectionString(const std::wstring& database) {
    return L"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + std::to_wstring(g_port) + L";Database=" + database +
           L";Uid=qv_admin" + ServerDriverOptions();
}

// Gives null after printing the driver's detail, so callers just test the pointer. It serves the
// administrative and upload connections; the library sessions being measured go through
// OpenLibrary.
std::unique_ptr<CPostgresConnection> Connect(const std::wstring& database) {
    ServerRefusal refusal;
    CString detail;
    std::unique_ptr<CPostgresConnection> connection = CPostgresConnection::Connect(ConnectionString(database), refusal, detail);
    if (!connection) fprintf(stderr, "cannot connect: %s\n", detail.GetString());
    return connection;
}

// Works from the `postgres` database because a session cannot drop the database it is connected
// to. FORCE ends sessions left over on the old one, which would otherwise make the drop fail.
bool FreshDatabase(const char* name) {
    std::unique_ptr<CPostgresConnection> postgres = Connect(L"postgres");
    return postgres && postgres->Run(CString("DROP DATABASE IF EXISTS ") + name + " WITH (FORCE)") &&
           postgres->Run(CString("CREATE DATABASE ") + name);
}

TableRow Chapter(long long key, const std::wstring& code, const std::wstring& name) {
    return {CellValue::MakeInteger(key), CellValue::MakeText(code), CellValue::MakeText(name)};
}

// 20,200 chapter rows in tree order; 200,000 items, the first 10,000 in chapter 1.1.1.
bool MakeFile(const std::wstring& path) {
    // Starts from nothing, so that rows of an earlier run cannot mix with the new ones.
    DeleteFileW(path.c_str());
    CString error;
    std::unique_ptr<CLibraryCreator> creator =
        CLibraryCreator::Create(path, CLibraryCreator::ChapterColumns(), CLibraryCreator::QuotaColumns(), error);
    if (!creator) return false;
    // Keys count up in tree order with no gaps. A chapter takes 1 + 10 * (1 + 9) = 101 of them:
    // chapter 1 has keys 1 to 101, with 1.1.0 at 2 and 1.2.0 at 12, and 2.0.0 gets 102.
    long long key = 0;
    // The 18,000 third-level codes in tree order; the first is 1.1.1.
    std::vector<std::wstring> leaves;
    bool ok = true;
    for (int c = 1; ok && c <= kChapters; ++c) {
        ok = creator->AddChapterRow(Chapter(++key, std::to_wstring(c) + L".0.0", L"第" + std::to_wstring(c) + L"章"));
        for (int s = 1; ok && s <= kSections; ++s) {
            std::wstring section = std::to_wstring(c) + L"." + std::to_wstring(s);
            ok = creator->AddChapterRow(Chapter(++key, section + L".0", L"第" + std::to_wstring(s) + L"节"));
            for (int i = 1; ok && i <= kItems; ++i) {
                leaves.push_back(section + L"." + std::to_wstring(i));
                ok = creator->AddChapterRow(Chapter(++key, leaves.back(), std::to_wstring(i) + L" 子目"));
            }
        }
    }
    for (int q = 0; ok && q < kQuotas; ++q) {
        // From item 10,000 on, the items go round the leaves. The index comes back to 0 at q =
        // 18,000, 36,000 and so on up to 198,000, so chapter 1.1.1 ends with 11 items more than
        // the 10,000 it got at first.
        const std::wstring& code = q < kBigChapterQuotas ? leaves[0] : leaves[static_cast<size_t>(q) % leaves.size()];
        ok = creator->AddQuotaRow({CellValue::MakeInteger(q + 1), CellValue::MakeText(L"D-" + std::to_wstring(q + 1)),
                                   CellValue::MakeText(L"人工挖一般土方 第" + std::to_wstring(q) + L"项"), CellValue::MakeText(L"100m3"),
                                   CellValue::MakeInteger(300), CellValue::MakeText(code)});
    }
    // `ok` stops the loops at the first refused row, and a library with a refused row is neither
    // committed nor published.
    return ok && creator->Commit() && creator->Publish();
}

// The floor: the same tables and rows, inserted 1,000 rows an execute with bound arrays.
double FloorUpload(CDbConnection& file) {
    if (!FreshDatabase("qvbench_floor")) return -1;
    SQLHENV env;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // With server-side prepare the driver sends an array's rows one by one;
    // without it, it writes them as literal INSERTs in batches.
    std::wstring text = ConnectionString(L"qvbench_floor");
    // The driver gets a writable buffer, and NOPROMPT makes it fail instead of opening a dialog
    // when the string is not enough to connect.
    if (!SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, &text[0], SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) return -1;
    // Runs one statement on a handle of its own, inside whatever transaction `dbc` has open.
    // SQL_SUCCESS_WITH_INFO counts as success too, so a notice from the server does not stop the
    // run.
    auto exec = [&](const std::wstring& sql) {
        SQLHSTMT st;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        SQLRETURN rc = SQLExecDirectW(st, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return SQL_SUCCEEDED(rc);
    };
    // The clock starts after the database is made and connected, as it does for the upload in
    // main; creating the tables is inside the time.
    double start = NowMs();
    // From here until SQLEndTran everything is one transaction: the tables, the rows, the trigger
    // switches and the counter.
    SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    for (const std::wstring& sql :
         CPostgresDialect::Instance().CreateLibrary(CLibraryCreator::ChapterColumns(), CLibraryCreator::QuotaColumns()))
        if (!exec(sql)) return -1;
    // The driver sends an array's rows as one INSERT each: the change
    // counter's statement trigger would update its one row 220,000 times in
    // this transaction, each time slower. The floor bumps it once instead.
    if (!exec(L"ALTER TABLE \"index\" DISABLE TRIGGER USER") || !exec(L"ALTER TABLE \"ysdek\" DISABLE TRIGGER USER")) return -1;
    // A text cell has 64 characters with its terminator, so 63 can be stored. The longest item
    // name MakeFile writes, with a six-digit number, has 16.
    const size_t kBatch = 1000, kWidth = 64;
    for (const char* table : {"index", "ysdek"}) {
        std::unique_ptr<CDbStatement> rows = file.Prepare(CString("SELECT * FROM \"") + table + "\" ORDER BY 1", {});
        int columns = rows->ColumnCount();
        // One array per column, as column-wise binding expects: row r of a text column starts at r
        // * 64. The driver keeps the addresses given to SQLBindParameter and reads them at each
        // execute, so these vectors must not be resized or destroyed before the last flush.
        std::vector<long long> keys(kBatch), numbers(kBatch);
        std::vector<std::vector<wchar_t>> texts(static_cast<size_t>(columns), std::vector<wchar_t>(kBatch * kWidth));
        std::vector<std::vector<SQLLEN>> lengths(static_cast<size_t>(columns), std::vector<SQLLEN>(kBatch));
        std::wstring insert = std::wstring(L"INSERT INTO \"") + (table[0] == 'i' ? L"index" : L"ysdek") + L"\" VALUES (";
        for (int c = 0; c < columns; ++c) insert += c ? L", ?" : L"?";
        insert += L")";
        SQLHSTMT st;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        SQLPrepareW(st, &insert[0], SQL_NTS);
        SQLULEN done = 0;
        // The driver writes here how many rows of the array it has processed. An execute can
        // report success with info after dealing with fewer rows than it was given, so flush
        // compares this number too.
        SQLSetStmtAttrW(st, SQL_ATTR_PARAMS_PROCESSED_PTR, &done, 0);
        bool integerColumn[8] = {};
        for (int c = 0; c < columns; ++c) {
            // The key is an integer in both tables; in ysdek so is the fifth column, where
            // MakeFile puts 300. Everything else is bound as text.
            integerColumn[c] = c == 0 || (table[0] == 'y' && c == 4);
            // For text the buffer length, 64 * 2 = 128 bytes, is also the distance the driver
            // steps from one row's cell to the next; it has to match the layout of `texts`.
            if (integerColumn[c])
                SQLBindParameter(st, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                 c == 0 ? keys.data() : numbers.data(), 0, lengths[static_cast<size_t>(c)].data());
            else
                SQLBindParameter(st, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, kWidth - 1, 0,
                                 texts[static_cast<size_t>(c)].data(), kWidth * sizeof(wchar_t), lengths[static_cast<size_t>(c)].data());
        }
        size_t filled = 0;
        bool stored = true;
        // Sends the rows gathered so far, setting the array size each time because the last batch
        // can be short. The 20,200 chapters make 20 batches of 1,000 and one of 200; the 200,000
        // items fill exactly 200, and the final call finds nothing to send. After a failure
        // `stored` stays false and later batches are no longer executed.
        auto flush = [&] {
            if (filled == 0) return;
            SQLSetStmtAttrW(st, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(filled), 0);
            stored = stored && SQL_SUCCEEDED(SQLExecute(st)) && done == filled;
            filled = 0;
        };
        while (rows->Step() == CDbStatement::Row) {
            for (int c = 0; c < columns; ++c) {
                if (integerColumn[c]) {
                    (c == 0 ? keys : numbers)[filled] = rows->ColumnInteger(c);
                    // For a fixed-size type the driver looks here just for the null marker; 0 says
                    // that the value is present.
                    lengths[static_cast<size_t>(c)][filled] = 0;
                } else {
                    std::wstring_view value = rows->ColumnText(c);
                    wchar_t* cell = &texts[static_cast<size_t>(c)][filled * kWidth];
                    size_t n = value.size() < kWidth - 1 ? value.size() : kWidth - 1;
                    value.copy(cell, n);
                    cell[n] = 0;
                    // The length is in bytes and leaves out the terminator: a 5-character text
                    // gives 10.
                    lengths[static_cast<size_t>(c)][filled] = static_cast<SQLLEN>(n * sizeof(wchar_t));
                }
            }
            if (++filled == kBatch) flush();
        }
        // Sends the rows left over after the last full batch.
        flush();
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        if (!stored) {
            fprintf(stderr, "the floor's inserts into %s failed\n", table);
            return -1;
        }
    }
    // Still in the same transaction, so other sessions do not get to see the filled tables with
    // their triggers off or the counter unchanged.
    if (!exec(L"ALTER TABLE \"index\" ENABLE TRIGGER USER") || !exec(L"ALTER TABLE \"ysdek\" ENABLE TRIGGER USER") ||
        !exec(L"UPDATE qv_change SET n = n + 1"))
        return -1;
    // The commit belongs to the measured time; disconnecting and freeing the handles do not.
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    double elapsed = NowMs() - start;
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return elapsed;
}

// The median of kRuns runs, which is the third smallest of five, and not the fastest one.
double Best(const std::function<double()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) times.push_back(run());
    return Median(times);
}

double TimeLoadRows(CDeDatabase& db) {
    double start = NowMs();
    ChapterRows rows;
    // The row count is checked so that a library holding too few rows gives -1 and not a
    // flattering time.
    if (!CChapterStore(db).LoadRows(rows) || rows.rows.size() < 20000) return -1;
    return NowMs() - start;
}

double TimeLoadChapter(CDeDatabase& db) {
    double start = NowMs();
    CQuotaRows rows;
    // At least, not exactly, 10,000: the items that MakeFile deals round the leaves add a few to
    // this chapter.
    if (!CQuotaStore(db).LoadChapter("1.1.1", rows) || rows.size() < static_cast<size_t>(kBigChapterQuotas)) return -1;
    return NowMs() - start;
}

// A new section right behind the first chapter's first row: nearly every row moves.
double TimeInsertion(CDeDatabase& db, int round) {
    // The clock covers beginning the transaction, the insertion and the commit.
    double start = NowMs();
    CWriteTransaction change(db);
    long long key = 0;
    CString code;
    // Each round needs a code that is not in the tree yet. Chapter 1 has sections 1 to 10, so
    // 1.100.0, 1.101.0 and the following ones are free.
    code.Format("1.%d.0", 100 + round);
    if (!change.IsActive() || !CChapterStore(db).InsertAfter(1, code, "新节", key) || !change.Commit()) {
        fprintf(stderr, "insertion failed: %s\n", db.LastError().GetString());
        return -1;
    }
    return NowMs() - start;
}

// Prints one comparison. A floor that failed (-1) gives the ratio -1 instead of a division. The
// mark appears strictly above the limit: 150 ms against 100 ms with limit 1.5 is not over. It is
// text alone and leaves the exit code as it is.
void Ratio(const char* what, double server, double file, double limit) {
    double ratio = file > 0 ? server / file : -1;
    printf("%-44s server %8.1f ms  floor %8.1f ms  ratio %5.2f  (limit %.1f)%s\n", what, server, file, ratio, limit,
           ratio > limit ? "  OVER" : "");
}
// The round trips of each of the window's commands, as the server logged
// them: the commands' own calls into the stores, in the order the window
// makes them, on a connection opened as the window opens one.
class CRoundTrips {
public:
    explicit CRoundTrips(const std::string& logPath) : m_log(logPath) {}

    // The commands build on each other and cannot be reordered: they add chapter 201.0.0, its
    // sub-chapter 201.1.0 and two items in it, then change and delete these again. Keys that a
    // later command needs are kept in variables outside the lambdas.
    void Run(const std::wstring& path) {
        ServerRefusal refusal;
        CString detail;
        CDeDatabase db;
        Measure("open (connect, rights, tree rows, marker)", [&] {
            // Ownership passes to `db` as the base type. A refused connection arrives as null, and
            // the IsOpen test below ends the command before the stores are used.
            db.Adopt(std::unique_ptr<CDbConnection>(CPostgresConnection::OpenLibrary(ConnectionString(L"qvbench"), refusal, detail).release()));
            ChapterRows rows;
            long long marker = 0;
            return db.IsOpen() && CChapterStore(db).LoadRows(rows) && CLibraryChangeMarker(db).Read(marker);
        });
        CChapterStore chapters(db);
        CQuotaStore quotas(db);
        Measure("select a chapter (its 10,000 items)", [&] {
            CQuotaRows rows;
            return quotas.LoadChapter("1.1.1", rows);
        });
        Measure("refresh poll (the change marker)", [&] {
            CShortBusyWait quickly(db);
            long long marker = 0;
            return CLibraryChangeMarker(db).Read(marker);
        });
        long long chapterKey = 0;
        Measure("add a chapter (at the end)", [&] {
            CWriteTransaction change(db);
            // The codes themselves are not used here; the call is made for the round trips it
            // costs.
            std::vector<CString> codes;
            return change.IsActive() && chapters.CodesInUse(codes) && chapters.Append("201.0.0", "第201章", chapterKey) &&
                   change.Commit();
        });
        long long sectionKey = 0;
        Measure("add a sub-chapter (ordered insertion)", [&] {
            CWriteTransaction change(db);
            long long now = 0;
            bool present = false, hasQuotas = false;
            std::vector<CString> codes;
            // LocateRow turns the remembered key and code into the row's present key, and the
            // insertion goes behind `now`. As it runs inside the transaction, the answer belongs
            // to the same change as the insertion.
            return change.IsActive() && chapters.LocateRow(chapterKey, "201.0.0", now, present) && present &&
                   chapters.HasQuotaRows("201.0.0", hasQuotas) && chapters.CodesInUse(codes) &&
                   chapters.InsertAfter(now, "201.1.0", "第1节", sectionKey) && change.Commit();
        });
        Measure("add a sub-chapter inside the tree (rows behind move)", [&] {
            // Behind a row of chapter 1 (key 101): the rows behind it move.
            CWriteTransaction change(db);
            // The located row is chapter 1's own, while the new section goes in behind key 101,
            // further down the chapter.
            long long now = 0, key = 0;
            bool present = false, hasQuotas = false;
            std::vector<CString> codes;
            return change.IsActive() && chapters.LocateRow(1, "1.0.0", now, present) && present &&
                   chapters.HasQuotaRows("1.0.0", hasQuotas) && chapters.CodesInUse(codes) &&
                   chapters.InsertAfter(101, "1.11.0", "第11节", key) && change.Commit();
        });
        Measure("rename a chapter", [&] {
            CWriteTransaction change(db);
            long long now = 0;
            bool present = false, named = false;
            CString stored;
            int changed = 0;
            // The insertion before this one moved the rows behind key 101, and this sub-chapter is
            // among them. So `sectionKey` serves to locate the row, and the reading and renaming
            // use `now`.
            return change.IsActive() && chapters.LocateRow(sectionKey, "201.1.0", now, present) && present &&
                   chapters.NameOf(now, stored, named) && chapters.Rename(now, "201.1.0", "新节", changed) && changed == 1 &&
                   change.Commit();
        });
        long long quotaKey = 0;
        // Shared by adding and copying, which make the same calls. FindQuota succeeds even when
        // the number is free and then leaves the record's number empty, so both tests are needed.
        // Each call overwrites `quotaKey`: after the second it points to X-2, which the next two
        // commands modify and delete, while X-1 stays.
        auto addItem = [&](const char* number) {
            CWriteTransaction change(db);
            long long now = 0;
            bool present = false, hasSubChapters = false;
            QuotaRecord existing;
            return change.IsActive() && chapters.LocateRow(sectionKey, "201.1.0", now, present) && present &&
                   HasStoredSubChapters(chapters, now, "201.1.0", hasSubChapters) && quotas.FindQuota(number, existing) &&
                   existing.m_strNumber.IsEmpty() && quotas.Insert(number, "人工挖土方", "m3", 1, "201.1.0", quotaKey) &&
                   change.Commit();
        };
        Measure("add an item", [&] { return addItem("X-1"); });
        Measure("copy an item (the add with its fields)", [&] { return addItem("X-2"); });
        Measure("modify an item (number and name)", [&] {
            CQuotaRows shownRows;
            if (!quotas.LoadRow(quotaKey, "201.1.0", shownRows) || shownRows.size() != 1) return false;
            // Loading the row stands for what the window already shows, so its statements are
            // dropped from the count.
            m_log.Skip();
            QuotaShown shown;
            // Update gets the values as they were shown along with the edit, so the row's fields
            // are copied out first.
            for (int f = 0; f < QuotaRow::FieldCount; ++f) shown.fields[f] = shownRows.Field(0, f);
            CString number = "X-3", name = "机械挖土方";
            QuotaChange edit;
            // The edit holds pointers to these two strings, which therefore have to live until
            // Update has returned.
            edit.number = &number;
            edit.name = &name;
            CWriteTransaction change(db);
            QuotaRecord existing;
            int changed = 0;
            return change.IsActive() && quotas.FindQuota(number, existing) && existing.m_strNumber.IsEmpty() &&
                   quotas.Update(quotaKey, "201.1.0", shown, edit, changed) && changed == 1 && change.Commit();
        });
        Measure("delete an item", [&] {
            CWriteTransaction change(db);
            int changed = 0;
            return change.IsActive() && quotas.Delete(quotaKey, "201.1.0", changed) && changed == 1 && change.Commit();
        });
        Measure("delete a chapter (an empty sub-chapter)", [&] {
            bool hasQuotas = true;
            if (!chapters.HasQuotaRows("201.1.0", hasQuotas)) return false;
            CQuotaRows rest;
            m_log.Skip();
            // The window asks first; the second item goes with its own delete.
            CWriteTransaction clear(db);
            int gone = 0;
            // Exactly one item is expected: X-1. The other one was renumbered to X-3 and deleted
            // by the command before. This transaction has to be committed before the sub-chapter
            // can count as empty.
            if (!clear.IsActive() || !quotas.LoadChapter("201.1.0", rest) || rest.size() != 1 ||
                !quotas.Delete(rest.Key(0), "201.1.0", gone) || !clear.Commit())
                return false;
            // Drops the clearing from the count, so that what is reported begins with the window's
            // own question.
            m_log.Skip();
            if (!chapters.HasQuotaRows("201.1.0", hasQuotas) || hasQuotas) return false;
            CWriteTransaction change(db);
            long long now = 0;
            // Starts as true, so the deletion goes ahead only if the call has really answered no.
            bool present = false, hasSubChapters = true;
            int changed = 0;
            // Asks for items again although the answer was no a moment ago: another session can
            // add one before this transaction begins. The chapter is deleted just if it has
            // neither items nor sub-chapters.
            return change.IsActive() && chapters.LocateRow(sectionKey, "201.1.0", now, present) && present &&
                   chapters.HasQuotaRows("201.1.0", hasQuotas) && !hasQuotas &&
                   HasStoredSubChapters(chapters, now, "201.1.0", hasSubChapters) && !hasSubChapters &&
                   chapters.Delete(now, "201.1.0", changed) && changed == 1 && change.Commit();
        });
        // The backup makes a connection of its own, so the window's session is ended first.
        db.Close();
        Measure("close with backup (connect again, copy into a file)", [&] {
            std::unique_ptr<CPostgresConnection> copying = CPostgresConnection::OpenLibrary(ConnectionString(L"qvbench"), refusal, detail);
            return copying && CopyLibraryIntoFile(*copying, CString::FromUtf16(path.c_str())).kind == DatabaseCopyOutcome::Copied;
        });
        DeleteFileW(path.c_str());
    }

private:
    // Discards what the log holds so far, runs the command and takes the statements logged since,
    // counting each as one round trip. A command with preparations calls Skip itself, which moves
    // the start of its count. A failed command is printed with its statements and the next ones
    // still run.
    void Measure(const char* command, const std::function<bool()>& run) {
        m_log.Skip();
        bool done = run();
        std::vector<std::string> statements = m_log.Take();
        printf("%-52s %2u round trips%s%s\n", command, static_cast<unsigned>(statements.size()), statements.size() > 6 ? "  OVER 6" : "",
               done ? "" : "  (FAILED)");
        // A statement longer than 150 bytes is cut to 147 plus three dots.
        for (const std::string& statement : statements)
            printf("      %s\n", statement.size() > 150 ? (statement.substr(0, 147) + "...").c_str() : statement.c_str());
    }

    CServerStatementLog m_log;
};
// The same library opened in the window: from a .dsn naming the server's
// database, and from the file it was uploaded from, in alternation.
void CompareWindowOpening(const std::wstring& libraryFile) {
    CreatExport module;
    if (!module.Found()) {
        fprintf(stderr, "Quarnvale.dll or its Creat export not found\n");
        return;
    }
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // Each source has its own base directory, so both libraries can be opened under the same name.
    const std::string fileDir = std::string(temp) + "qv-bench-open-file", serverDir = std::string(temp) + "qv-bench-open-server";
    for (const std::string& dir : {fileDir, serverDir}) {
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA((dir + "\\定额库").c_str(), nullptr);
    }
    std::wstring fileCopy = CString((fileDir + "\\定额库\\qvbench.mdb").c_str()).ToUtf16();
    // FALSE lets the copy replace one left by an earlier run.
    if (!CopyFileW(libraryFile.c_str(), fileCopy.c_str(), FALSE)) return;
    const std::string dsn = "[ODBC]\r\nDRIVER=PostgreSQL Unicode\r\nSERVER=127.0.0.1\r\nPORT=" + std::to_string(g_port) +
                            "\r\nDATABASE=qvbench\r\nUID=qv_admin\r\n";
    // Binary mode, as the text already has its \r\n; text mode would write \r\r\n.
    FILE* file = fopen((serverDir + "\\定额库\\qvbench.dsn").c_str(), "wb");
    if (!file) return;
    fwrite(dsn.data(), 1, dsn.size(), file);
    fclose(file);
    WindowOpening opening;
    std::vector<double> fromServer, fromFile;
    opening.Time(module, serverDir, "qvbench");  // warm-up of both
    opening.Time(module, fileDir, "qvbench");
    for (int i = 0; i < kRuns; ++i) {
        fromServer.push_back(opening.Time(module, serverDir, "qvbench"));
        fromFile.push_back(opening.Time(module, fileDir, "qvbench"));
    }
    Ratio("opening the window (Creat until activated)", Median(fromServer), Median(fromFile), 1.5);
    printf("  server runs:");
    for (double v : fromServer) printf(" %.1f", v);
    printf("\n  file runs:  ");
    for (double v : fromFile) printf(" %.1f", v);
    printf("\n");
}
}  // namespace

int main() {
    // Without buffering each figure shows as soon as it is printed, and keeps its place among the
    // messages on stderr.
    setvbuf(stdout, nullptr, _IONBF, 0);
    char value[32] = {};
    // A missing file, section or key gives the default "0", which ends the program below with a
    // hint.
    GetPrivateProfileStringA("server", "port", "0", value, sizeof value, QV_PG_DIR "/shared/server.ini");
    g_port = atoi(value);
    if (g_port == 0) {
        fprintf(stderr, "no server: start it with scripts/pg-cluster.sh (scripts/bench.sh does)\n");
        return 2;
    }
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring path = std::wstring(temp) + L"qv-bench-server.mdb";
    if (!MakeFile(path)) {
        fprintf(stderr, "cannot make the file library\n");
        return 2;
    }
    CString error;
    std::unique_ptr<CSqliteConnection> source = CSqliteConnection::Open(CString::FromUtf16(path.c_str()), error);
    double floor = FloorUpload(*source);
    if (!FreshDatabase("qvbench")) return 2;
    std::unique_ptr<CPostgresConnection> server = Connect(L"qvbench");
    std::wstring message;
    double start = NowMs();
    if (!UploadLibrary(*source, *server, message)) {
        fprintf(stderr, "upload failed: %ls\n", message.c_str());
        return 2;
    }
    double upload = NowMs() - start;
    // Both connections of the upload are closed before the sessions that are timed are opened.
    source.reset();
    server.reset();

    CDeDatabase file, team;
    file.Open(CString::FromUtf16(path.c_str()));
    ServerRefusal refusal;
    CString detail;
    team.Adopt(std::unique_ptr<CDbConnection>(CPostgresConnection::OpenLibrary(ConnectionString(L"qvbench"), refusal, detail).release()));
    if (!file.IsOpen() || !team.IsOpen()) return 2;
    printf("server library: %d chapter rows, %d items (one chapter of %d)\n", kChapters * (1 + kSections * (1 + kItems)), kQuotas,
           kBigChapterQuotas);
    Ratio("reading the tree rows alone", Best([&] { return TimeLoadRows(team); }), Best([&] { return TimeLoadRows(file); }), 1.5);
    Ratio("one chapter's 10,000 items", Best([&] { return TimeLoadChapter(team); }), Best([&] { return TimeLoadChapter(file); }), 3.0);
    // The count starts again at 0 for the file, so both libraries get the same five codes, 1.100.0
    // to 1.104.0.
    int round = 0;
    double serverInsert = Best([&] { return TimeInsertion(team, round++); });
    round = 0;
    double fileInsert = Best([&] { return TimeInsertion(file, round++); });
    Ratio("ordered insertion on 20,000 rows", serverInsert, fileInsert, 3.0);
    // 20,200 chapter rows and 200,000 items: 220,200 rows.
    const int uploaded = kChapters * (1 + kSections * (1 + kItems)) + kQuotas;
    Ratio("upload 20,000 + 200,000 rows vs array binding", upload, floor, 1.3);
    printf("upload %.0f rows/s, floor %.0f rows/s\n", uploaded * 1000.0 / upload, floor > 0 ? uploaded * 1000.0 / floor : -1.0);
    // Both are closed before the file is copied for the window and then deleted; Windows can
    // refuse either while a handle is open.
    file.Close();
    team.Close();
    CompareWindowOpening(path);
    DeleteFileW(path.c_str());

    // Every statement of the library's new sessions goes into the server's log.
    std::unique_ptr<CPostgresConnection> admin = Connect(L"postgres");
    // The setting applies to sessions that start later, so it comes before CRoundTrips connects.
    // It also comes after the timings, which would otherwise include the cost of logging.
    if (!admin || !admin->Run("ALTER DATABASE qvbench SET log_statement = 'all'")) return 2;
    CRoundTrips trips(QV_PG_DIR "/shared/server.log");
    trips.Run(std::wstring(temp) + L"qv-bench-backup.mdb");
    // Takes the setting back, so later sessions on this database are logged by the server's
    // defaults again.
    admin->Run("ALTER DATABASE qvbench RESET log_statement");
    return 0;
}
