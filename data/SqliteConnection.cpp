/*
 * Wraps one SQLite handle behind the module's connection interface: opening and checking a
 * library, preparing statements with bound values, running transactions, and telling whether the
 * path still names the file that was opened. Open validates the file before it keeps the path, an
 * identity handle and a stamp, which IsStillSameFile later compares; NoteFileSeen renews the
 * stamp. Prepare and ReadChangeMarker both go through PrepareHandle, which notes the reason for a
 * failure as the last error.
 */
#include "SqliteConnection.h"

#include <windows.h>

#include "../framework/Utf8.h"
#include "FindFunction.h"
#include "PageCacheBudget.h"
#include "SqliteDialect.h"
#include "SqliteErrorKind.h"
#include "sqlite3.h"

namespace {
// Shown as it is when a change finds another file (or none) at the path.
const char kFileNoLongerAtPathText[] = "定额库文件已被移动、删除或替换，修改未保存。请重新打开定额库。";

// A handle that reads only the file's attributes and shares everything, so it
// neither blocks nor is blocked by any other program; null when it fails.
HANDLE OpenForIdentity(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    // unique_ptr skips its deleter only for null, so INVALID_HANDLE_VALUE must not reach a
    // FileHandle.
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// The volume serial number and the two halves of the file index together name a file: a renamed
// file keeps its identity, while a new file put at the same path has another.
bool SameIdentity(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first = {}, second = {};
    if (!GetFileInformationByHandle(a, &first) || !GetFileInformationByHandle(b, &second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

CString ErrorText(sqlite3* db) {
    const wchar_t* text = static_cast<const wchar_t*>(sqlite3_errmsg16(db));
    return CString::FromUtf16(text);
}

// -1 when the attributes cannot be read; a high part of 1 with a low part of 0 gives 4294967296
// bytes.
long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool SingleInteger(sqlite3* db, const char* sql, long long& value) {
    int rc = SQLITE_OK;
    return SqliteSingleInteger(db, sql, value, rc);
}
}  // namespace

// While statements are still unfinalised, sqlite3_close_v2 puts the real closing off until the
// last of them is finalised, so the handle does not depend on their order of destruction.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void FileHandleCloser::operator()(void* handle) const { CloseHandle(handle); }

std::string SqliteFileName(const CString& path) { return Utf8FromWide(path.ToUtf16()); }

CSqliteConnection::CSqliteConnection(sqlite3* db) : m_db(db) {}

void CSqliteConnection::SetBusyTimeout(int ms) { sqlite3_busy_timeout(m_db.get(), ms); }

std::unique_ptr<CSqliteConnection> CSqliteConnection::Open(const CString& path, CString& error) {
    std::wstring widePath = path.ToUtf16();
    sqlite3* raw = nullptr;
    // SQLite takes UTF-8 file names here; without SQLITE_OPEN_CREATE a missing file is an error.
    int rc = sqlite3_open_v2(Utf8FromWide(widePath).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a handle even when opening fails; owning it before rc is looked at
    // closes it on each way out. A null handle means there was no memory for one.
    std::unique_ptr<CSqliteConnection> connection(new CSqliteConnection(raw));
    if (rc != SQLITE_OK) {
        error = raw ? ErrorText(raw) : CString("out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Should it fail (out of memory), the find's statement fails and says so.
    RegisterFindFunction(raw);
    if (!connection->Validate(widePath)) {
        error = connection->LastError();
        return nullptr;
    }
    connection->m_path = widePath;
    connection->m_openedFile.reset(OpenForIdentity(widePath));
    connection->NoteFileSeen();
    return connection;
}

// Reads the schema and checks the file holds every page its header counts,
// so that files which are not databases, cut short, or held by another
// process are refused at open time.
bool CSqliteConnection::Validate(const std::wstring& path) {
    sqlite3* db = m_db.get();
    long long size = FileSize(path);
    // SQLite would take a zero-length file for a new, empty database; -1 stands for a file whose
    // attributes could not be read.
    if (size <= 0) {
        NoteError("file is not a database");
        return false;
    }
    long long tables = 0, pageCount = 0, pageSize = 0;
    if (!SingleInteger(db, "SELECT count(*) FROM sqlite_master", tables) ||
        !SingleInteger(db, "PRAGMA page_count", pageCount) || !SingleInteger(db, "PRAGMA page_size", pageSize)) {
        NoteError();
        return false;
    }
    // Ten pages of 4096 bytes need 40960 bytes; a file of 36864 has lost its last page and is
    // refused.
    if (pageCount * pageSize > size) {
        NoteError("database disk image is malformed");
        return false;
    }
    SizePageCache(db, pageCount, pageSize);
    // A rollback journal keeps the whole library in the one file that the backup copies.
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr) == SQLITE_OK) {
        StatementHandle mode(raw);
        if (sqlite3_step(raw) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            bool wal = text && sqlite3_stricmp(reinterpret_cast<const char*>(text), "wal") == 0;
            // The finished query is let go first, as SQLite does not change the journal mode while
            // a statement is still active.
            mode.reset();
            if (wal) sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        }
    }
    return true;
}

std::unique_ptr<CSqliteConnection> CSqliteConnection::OpenInMemory(CString& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<CSqliteConnection> connection(new CSqliteConnection(raw));
    if (rc != SQLITE_OK) {
        error = raw ? ErrorText(raw) : CString("out of memory");
        return nullptr;
    }
    RegisterFindFunction(raw);
    return connection;
}

const CSqlDialect& CSqliteConnection::Dialect() const { return CSqliteDialect::Instance(); }

std::unique_ptr<CDbStatement> CSqliteConnection::Prepare(const CString& sql, const SqlParams& params) {
    StatementHandle handle = PrepareHandle(sql, params);
    if (!handle) return nullptr;
    return std::unique_ptr<CDbStatement>(new CSqliteStatement(*this, std::move(handle)));
}

int CSqliteConnection::Changes() const { return sqlite3_changes(m_db.get()); }

bool CSqliteConnection::BeginWrite() {
    if (m_bWritesRefused) {
        NoteError("此定额库只能查看，不能修改。", DbErrorKind::ReadOnly);
        return false;
    }
    if (InTransaction()) {
        NoteError("a change is already under way");
        return false;
    }
    // BEGIN IMMEDIATE asks for the write lock now, so a library held by another program fails here
    // and not halfway through the change.
    return Run(Dialect().BeginWrite());
}

bool CSqliteConnection::Commit() { return Run("COMMIT"); }

void CSqliteConnection::Rollback() {
    // SQLite ends the transaction itself after some failures, such as a full disk; a ROLLBACK then
    // would only fail.
    if (!InTransaction()) return;
    // The reason, not the rollback's outcome, stays the last error.
    CString error = LastError();
    DbErrorKind kind = LastErrorKind();
    int code = m_nSqliteCode;
    Run("ROLLBACK");
    NoteError(error, kind);
    m_nSqliteCode = code;
}

bool CSqliteConnection::BeginRead() { return !InTransaction() && Run("BEGIN"); }

// data_version moves only for other connections' commits.
bool CSqliteConnection::ReadChangeMarker(long long& marker) {
    StatementHandle pragma = PrepareHandle("PRAGMA data_version", {});
    if (!pragma) return false;
    int rc = sqlite3_step(pragma.get());
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE) NoteError("the library's change marker cannot be read");
        else NoteError();
        return false;
    }
    marker = sqlite3_column_int64(pragma.get(), 0);
    return true;
}

// Gives a null handle, with the error noted, unless the text holds one statement that SQLite
// accepts and params matches its parameters.
StatementHandle CSqliteConnection::PrepareHandle(const CString& sql, const SqlParams& params) {
    std::wstring text = sql.ToUtf16();
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    // The length is in bytes and takes in the terminator: COMMIT is 6 characters, so 14 bytes.
    // tail points into text, which must live until the loop below ends.
    int rc = sqlite3_prepare16_v2(m_db.get(), text.c_str(), static_cast<int>((text.size() + 1) * sizeof(wchar_t)), &raw, &tail);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK || !raw) {
        if (rc == SQLITE_OK) NoteError("empty statement");
        else NoteError();
        return nullptr;
    }
    // One statement per call: anything after it is refused, not run.
    for (const wchar_t* rest = static_cast<const wchar_t*>(tail); rest && *rest; ++rest) {
        if (!iswspace(*rest) && *rest != L';') {
            NoteError("more than one statement");
            return nullptr;
        }
    }
    // SQLite would read an unbound parameter as NULL without a word. A numbered parameter counts
    // once however often it is used: CodeIs(1) writes ?1 three times and needs one value.
    if (static_cast<size_t>(sqlite3_bind_parameter_count(raw)) != params.size()) {
        NoteError("parameter count mismatch");
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        int position = static_cast<int>(i) + 1;
        const CSqlValue& value = params[i];
        if (value.GetKind() == CSqlValue::Null) {
            rc = sqlite3_bind_null(raw, position);
        } else if (value.GetKind() == CSqlValue::Integer) {
            rc = sqlite3_bind_int64(raw, position, value.GetInteger());
        } else if (value.GetKind() == CSqlValue::WideText) {
            const std::wstring& wide = value.GetWideText();
            rc = sqlite3_bind_text16(raw, position, wide.c_str(), static_cast<int>(wide.size() * sizeof(wchar_t)), SQLITE_TRANSIENT);
        } else {
            std::wstring wide = value.GetText().ToUtf16();
            // The byte length leaves out the terminator, and SQLITE_TRANSIENT makes SQLite copy
            // the text, since this local is gone before the statement runs.
            rc = sqlite3_bind_text16(raw, position, wide.c_str(), static_cast<int>(wide.size() * sizeof(wchar_t)), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            NoteError();
            return nullptr;
        }
    }
    return statement;
}

void CSqliteConnection::NoteError() {
    m_nSqliteCode = sqlite3_extended_errcode(m_db.get());
    NoteError(ErrorText(m_db.get()), SqliteErrorKind(m_nSqliteCode));
}

bool CSqliteConnection::IsStillSameFile() {
    if (!m_openedFile) return true;  // nothing to compare with
    FileHandle named(OpenForIdentity(m_path));
    if (!named) {
        // Someone holding the file without sharing is not a replacement; the
        // statement itself will find the file busy and say so.
        if (GetLastError() == ERROR_SHARING_VIOLATION) return true;
    } else if (SameIdentity(m_openedFile.get(), named.get()) && !RewrittenInPlace()) {
        return true;
    }
    // Reached when the path cannot be opened for a reason other than sharing, names another file,
    // or names the same file rewritten in place.
    NoteError(kFileNoLongerAtPathText, DbErrorKind::FileNoLongerAtPath);
    return false;
}

bool CSqliteConnection::RewrittenInPlace() const {
    FileStamp now;
    // Without a stamp on either side nothing can be judged, so the answer is false and the
    // identity check alone decides.
    return m_bStampSeen && FileStamp::Read(m_path, now) && FileStamp::RewrittenInPlace(m_seenStamp, now);
}

// An in-memory connection has no path, so it never gets a stamp.
void CSqliteConnection::NoteFileSeen() { m_bStampSeen = !m_path.empty() && FileStamp::Read(m_path, m_seenStamp); }

bool CSqliteConnection::InTransaction() const { return sqlite3_get_autocommit(m_db.get()) == 0; }
