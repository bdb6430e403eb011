/*
 * Builds a library in one pass: Create makes the staged file, opens a transaction and prepares one
 * insert per table, the Add calls fill them, Commit closes the connection, and Publish checks the
 * file before it takes its final name. An open m_db means the rows are not committed yet, and
 * Publish refuses then. m_bPublished decides whether Discard, which the destructor also calls, may
 * delete the file.
 */
#include "LibraryCreator.h"

#include <windows.h>

#include <cstring>

#include "../framework/Utf8.h"
#include "LibrarySchema.h"
#include "SqliteDialect.h"
#include "sqlite3.h"


// The order matters: the inserts name no columns, so a row's values must follow the list given to
// Create.
std::vector<ColumnDef> CLibraryCreator::ChapterColumns() {
    return {{L"编号", L"INTEGER"}, {L"sura", L"TEXT"}, {L"suraname", L"TEXT"}};
}

std::vector<ColumnDef> CLibraryCreator::QuotaColumns() {
    return {{L"编号", L"INTEGER"}, {L"denumber", L"TEXT"}, {L"fxname", L"TEXT"},
            {L"danw", L"TEXT"},    {L"unitcode", L"INTEGER"}, {L"sura", L"TEXT"}};
}

std::unique_ptr<CLibraryCreator> CLibraryCreator::Create(const std::wstring& path, const std::vector<ColumnDef>& chapterColumns,
                                                         const std::vector<ColumnDef>& quotaColumns, CString& error) {
    if (chapterColumns.empty() || quotaColumns.empty()) {
        error = "a table needs its row key";
        return nullptr;
    }
    // An existing file is never taken over, nor deleted when creating fails;
    // Publish refuses one that comes to the name while this file is written.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        error = "file exists";
        return nullptr;
    }
    std::unique_ptr<CLibraryCreator> creator(new CLibraryCreator());
    creator->m_file.reset(new CStagedFile(path));
    creator->m_file->RemoveAbandoned();
    const std::wstring& staged = creator->m_file->Staged();
    // CREATE_NEW fails rather than open a file already under the staged name. The handle shares
    // nothing, so it must be closed before SQLite opens the file.
    HANDLE file = CreateFileW(staged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot create the file";
        return nullptr;
    }
    CloseHandle(file);
    sqlite3* raw = nullptr;
    // SQLite takes the zero-length file for an empty database, so SQLITE_OPEN_CREATE is not
    // needed.
    int rc = sqlite3_open_v2(Utf8FromWide(staged).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before `rc` is tested, because a failed open can also leave a handle to close.
    creator->m_db.reset(raw);
    if (rc != SQLITE_OK) {
        error = raw ? CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(raw))) : CString("out of memory");
        creator->Discard();
        return nullptr;
    }
    // The journal mode is set first because it cannot be changed inside a transaction. BEGIN then
    // covers the tables and all rows; without it each insert would commit by itself.
    bool ok = creator->Exec("PRAGMA journal_mode=DELETE") && creator->Exec("BEGIN");
    for (const std::wstring& sql : CSqliteDialect::Instance().CreateLibrary(chapterColumns, quotaColumns))
        ok = ok && creator->Exec(Utf8FromWide(sql));
    if (ok) {
        // Preparing looks the table up, so this must follow the CREATE statements.
        creator->m_chapterInsert = creator->PrepareInsert(schema::kChapterTable, chapterColumns.size());
        creator->m_quotaInsert = creator->PrepareInsert(schema::kQuotaTable, quotaColumns.size());
        ok = creator->m_chapterInsert && creator->m_quotaInsert;
    }
    if (!ok) {
        error = creator->m_strError;
        creator->Discard();
        return nullptr;
    }
    return creator;
}

CLibraryCreator::~CLibraryCreator() {
    // Not published: the transaction rolls back with the connection, and the
    // half-made file is not left behind.
    if (!m_bPublished) Discard();
}

bool CLibraryCreator::Exec(const std::string& sql) {
    if (sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    NoteError();
    return false;
}

void CLibraryCreator::NoteError() {
    m_strError = CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(m_db.get())));
}

StatementHandle CLibraryCreator::PrepareInsert(const char* table, size_t columns) {
    // A parameter cannot stand for a table name, so the name goes in as it stands. Three columns
    // give VALUES(?,?,?).
    std::string sql = std::string("INSERT INTO ") + table + " VALUES(";
    for (size_t i = 0; i < columns; ++i) sql += i == 0 ? "?" : ",?";
    sql += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) NoteError();
    // On failure `raw` stays null, and Create tests for the empty handle.
    return StatementHandle(raw);
}

bool CLibraryCreator::AddRow(sqlite3_stmt* insert, const TableRow& row) {
    // The inserts are gone after Commit or Discard, so late rows are refused here.
    if (!insert) return false;
    // SQLite would quietly store NULL for a parameter left unbound, so a short row has to be
    // caught here.
    if (static_cast<int>(row.size()) != sqlite3_bind_parameter_count(insert)) {
        m_strError = "row does not match the table's columns";
        return false;
    }
    sqlite3_reset(insert);
    for (size_t i = 0; i < row.size(); ++i) {
        int position = static_cast<int>(i) + 1;
        const CellValue& value = row[i];
        int rc = SQLITE_OK;
        switch (value.kind) {
        case CellValue::Null: rc = sqlite3_bind_null(insert, position); break;
        case CellValue::Integer: rc = sqlite3_bind_int64(insert, position, value.integer); break;
        case CellValue::Real: rc = sqlite3_bind_double(insert, position, value.real); break;
        case CellValue::Text:
            // The length is in bytes: three UTF-16 units are 6. SQLITE_STATIC makes no copy, so
            // `row` must stay unchanged until the step is done.
            rc = sqlite3_bind_text16(insert, position, value.text.data(), static_cast<int>(value.text.size() * sizeof(wchar_t)), SQLITE_STATIC);
            break;
        case CellValue::Blob:
            rc = sqlite3_bind_blob(insert, position, value.blob.data(), static_cast<int>(value.blob.size()), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) {
            NoteError();
            return false;
        }
    }
    int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    // Drops the pointers into `row`, which may not outlive this call.
    sqlite3_clear_bindings(insert);
    if (rc == SQLITE_DONE) return true;
    NoteError();
    return false;
}

bool CLibraryCreator::Commit() {
    m_chapterInsert.reset();
    m_quotaInsert.reset();
    // If this fails the connection stays open, so Publish refuses, but the inserts are already
    // finalized and no more rows can be added.
    if (!Exec("COMMIT")) return false;
    m_db.reset();
    return true;
}

// Uses a fresh read-only connection, so the check sees what was committed to the file rather than
// the writer's cache.
bool CLibraryCreator::Verify() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8FromWide(m_file->Staged()).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    if (rc != SQLITE_OK) {
        m_strError = "cannot read the new file again";
        return false;
    }
    struct Expected {
        const char* sql;
        long long value;
    };
    const std::string chapters = std::string("SELECT count(*) FROM ") + schema::kChapterTable;
    const std::string quotas = std::string("SELECT count(*) FROM ") + schema::kQuotaTable;
    const Expected checks[] = {{chapters.c_str(), m_nChapterRows}, {quotas.c_str(), m_nQuotaRows}};
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        m_strError = CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_errmsg16(db.get())));
        return false;
    }
    StatementHandle quick(check);
    const unsigned char* verdict = sqlite3_step(check) == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    // quick_check answers with the single row "ok", or with descriptions of damage, of which the
    // first is reported.
    if (!verdict || strcmp(reinterpret_cast<const char*>(verdict), "ok") != 0) {
        m_strError = verdict ? CString(reinterpret_cast<const char*>(verdict)) : CString("the new file cannot be read");
        return false;
    }
    // The text in `verdict` belongs to this statement, so it is finalized only after its last use.
    quick.reset();
    for (const Expected& expected : checks) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db.get(), expected.sql, -1, &count, nullptr) != SQLITE_OK) return false;
        StatementHandle statement(count);
        // The counters rise only when AddRow succeeds, so a refused row is not expected here.
        if (sqlite3_step(count) != SQLITE_ROW || sqlite3_column_int64(count, 0) != expected.value) {
            m_strError = "the new file does not hold every row written";
            return false;
        }
    }
    return true;
}

bool CLibraryCreator::Publish() {
    if (m_bPublished) return true;
    if (m_db) {
        m_strError = "not committed";
        return false;
    }
    std::wstring error;
    if (!Verify()) return false;
    if (!m_file->Publish(error)) {
        m_strError = CString::FromUtf16(error.c_str());
        return false;
    }
    // Set only once the file has its final name: from here Path gives the target and Discard
    // deletes nothing.
    m_bPublished = true;
    return true;
}

// Statements go before the connection, and the connection before the file, since Windows will not
// delete a file SQLite holds open. Calling it twice does no harm, as happens when Create fails and
// the destructor follows.
void CLibraryCreator::Discard() {
    m_chapterInsert.reset();
    m_quotaInsert.reset();
    m_db.reset();
    if (m_file && !m_bPublished) m_file->Remove();
}
