/*
 * Builds a disposable SQLite library in a folder of its own, fills it with chapter and quota rows,
 * and reads it back as typed rows, comparable text or raw bytes. A Library keeps just its options,
 * name and base folder: its database methods open a connection of their own and close it on
 * return, so no handle stays on the file between calls. Test text and SQL pass through CString and
 * UTF-16 to reach the file as UTF-8, and stored text takes the reverse way. The folder must exist
 * before the tables, and the tables before the rows. Problems are mostly reported as test failures
 * or marker values, and the destructor removes the folder.
 */
#include "LibraryFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <memory>

#include "sqlite3.h"

namespace fixture {
namespace {
// The first conversion call measures, the second fills. The explicit length keeps the terminator
// out of the result: two Chinese characters of three bytes each give size 6. Empty text returns
// early because the API rejects a length of zero.
std::string Utf8(const CString& text) {
    std::wstring wide = text.ToUtf16();
    if (wide.empty()) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

// A NULL column becomes an empty string, so a caller that must tell the two apart has to ask for
// the column type. Length -1 makes the count include the terminator ("abc" gives 4 units), and
// c_str() stops there.
CString FromUtf8(const unsigned char* text) {
    if (!text) return CString();
    int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(text), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(text), -1, &wide[0], units);
    return CString::FromUtf16(wide.c_str());
}

// sqlite3_close refuses to close while a prepared statement is alive, so a statement must be
// finalized before its Db goes out of scope.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

Db OpenDb(const CString& path, bool create) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(Utf8(path).c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Taking ownership before the
    // result is checked closes it on both paths and keeps it alive for the error message.
    Db db(raw);
    if (rc != SQLITE_OK) {
        ADD_FAILURE() << "fixture cannot open " << path.GetString() << ": " << (raw ? sqlite3_errmsg(raw) : "?");
        return nullptr;
    }
    // The program under test may hold a lock on the same file; SQLite then retries for up to 5
    // seconds before it reports busy.
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// The string may hold several statements separated by semicolons; the first failing one ends the
// run. The failure is recorded and the caller carries on.
void ExecOn(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "fixture SQL failed: " << (error ? error : "?") << "\n" << sql;
        sqlite3_free(error);
    }
}

// GBK text from the tests goes into the file as UTF-8.
void BindText(sqlite3_stmt* statement, int position, const char* text) {
    if (!text) {
        sqlite3_bind_null(statement, position);
        return;
    }
    std::string utf8 = Utf8(CString(text));
    // SQLITE_TRANSIENT makes SQLite copy the bytes now. The local string is gone by the time the
    // caller steps the statement.
    sqlite3_bind_text(statement, position, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Decides whether a unit code is bound as a number. "12" qualifies; "", "-1" and "1.5" do not.
bool AllDigits(const char* text) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Double quotes let a key name hold Chinese characters or spaces. The name itself must not contain
// a double quote, since it goes in unchanged.
std::string QuoteName(const std::string& name) { return "\"" + name + "\""; }
}  // namespace

// The counter grows with each attempt, so one process does not try the same name twice. The
// process id has to stay third from the end, where OwnerOf looks for it.
CString MakeFolderIn(const CString& parent, const std::string& hint) {
    static int counter = 0;
    CString prefix = parent;
    if (!prefix.IsEmpty() && prefix.GetAt(prefix.GetLength() - 1) != '\\') prefix += "\\";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        CString folder;
        folder.Format("%s%s-%lu-%lu-%d", prefix.GetString(), hint.c_str(), GetCurrentProcessId(), GetTickCount(), ++counter);
        // Creating a directory fails when the name is taken, so success also means that the folder
        // is new and empty.
        if (CreateDirectoryA(folder, nullptr)) return folder;
    }
    ADD_FAILURE() << "cannot make a folder in " << parent.GetString();
    return CString();
}

namespace {
// The process id in a folder name made by MakeFolderIn (hint-pid-tick-counter), or 0.
DWORD OwnerOf(const std::string& name) {
    // Parsed from the right because the hint may contain hyphens: "qv-a-1234-567-3" yields 1234.
    // The checks for position 0 keep the "- 1" from wrapping round and searching the whole name
    // again.
    size_t counter = name.rfind('-');
    size_t tick = counter == std::string::npos || counter == 0 ? std::string::npos : name.rfind('-', counter - 1);
    size_t pid = tick == std::string::npos || tick == 0 ? std::string::npos : name.rfind('-', tick - 1);
    if (pid == std::string::npos) return 0;
    return static_cast<DWORD>(strtoul(name.substr(pid + 1, tick - pid - 1).c_str(), nullptr, 10));
}

// Test folders whose library a module under test still held open when their
// test program ended could not be removed then; the next program removes them.
void RemoveFoldersOfEndedPrograms(const CString& temp) {
    WIN32_FIND_DATAA data;
    // Only names starting with "qv" are considered, so a folder made with another hint is not
    // swept.
    HANDLE find = FindFirstFileA(temp + "qv*", &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        DWORD owner = OwnerOf(data.cFileName);
        // An owner of 0 means the name does not have the expected form; the current process may
        // still be using its own folders.
        if (owner == 0 || owner == GetCurrentProcessId()) continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner);
        // The owner's id still belongs to a process, so the folder stays. If the id was reused by
        // an unrelated program, a later sweep gets another chance.
        if (process) {
            CloseHandle(process);
            continue;
        }
        RemoveTree(temp + data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}
}  // namespace

CString MakeTempFolder(const std::string& hint) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The sweep runs once per program, ahead of the first temporary folder. GetTempPathA ends its
    // result with a backslash, so names can be appended directly.
    static bool swept = false;
    if (!swept) {
        swept = true;
        RemoveFoldersOfEndedPrograms(CString(temp));
    }
    return MakeFolderIn(CString(temp), hint);
}

namespace {
// Keys are paths relative to the starting folder, such as "sub\a.txt", so two folders in different
// places can be compared. A folder that cannot be listed adds no entries.
void Collect(const CString& folder, const std::string& relative, std::map<std::string, std::string>& out) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*", &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        CString name(data.cFileName);
        // Following these two entries would recurse without end.
        if (name == "." || name == "..") continue;
        std::string path = relative + name.GetString();
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The marker makes an empty folder visible in the comparison.
            out[path] = "<folder>";
            Collect(folder + "\\" + name, path + "\\", out);
        } else {
            out[path] = ReadFileBytes(folder + "\\" + name);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}
}  // namespace

std::map<std::string, std::string> FolderContents(const CString& folder) {
    std::map<std::string, std::string> contents;
    Collect(folder, std::string(), contents);
    return contents;
}

// Works from the leaves up, because Windows removes only empty directories. Failures are passed
// over: a file still held elsewhere stays, together with the folders above it.
void RemoveTree(const CString& folder) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            CString name(data.cFileName);
            if (name == "." || name == "..") continue;
            CString path = folder + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else {
                // DeleteFileA refuses a read-only file.
                SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path);
            }
        } while (FindNextFileA(find, &data));
        // An open search handle keeps the directory in use, so it is closed before the directory
        // is removed.
        FindClose(find);
    }
    RemoveDirectoryA(folder);
}

// Share mode 0 makes the open fail while another handle is reading or writing the file, and keeps
// later opens out until destruction. The file must exist; a missing one also leaves an invalid
// handle.
ExclusiveLock::ExclusiveLock(const CString& path)
    : m_hFile(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

ExclusiveLock::~ExclusiveLock() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

// The lock is released on return, so the answer holds for that moment only.
bool NobodyHolds(const CString& path) {
    ExclusiveLock lock(path);
    return lock.Held();
}

namespace {
// Text of one column as a test reads it; NULL as <null>, blobs as x'..'.
std::string CellText(sqlite3_stmt* statement, int column) {
    // The prefix keeps types apart: integer 5 reads "i:5" and text "5" reads "t:5", so a changed
    // storage type shows up in a comparison. A floating-point value takes the default branch and
    // reads as text.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "<null>";
    case SQLITE_INTEGER:
        return "i:" + std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_BLOB: {
        const unsigned char* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        std::string hex = "x'";
        char digits[3];
        for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) {
            snprintf(digits, sizeof digits, "%02x", bytes[i]);
            hex += digits;
        }
        return hex + "'";
    }
    default:
        return "t:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                  static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
}

// Every row of a query as lines of '|'-joined cells; errors as <error ...>.
std::string QueryText(sqlite3* db, const char* sql) {
    // A row with key 1, code "01" and no name becomes "i:1|t:01|<null>" and a newline.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::string("<error ") + sqlite3_errmsg(db) + ">";
    std::string text;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (column) text += "|";
            text += CellText(statement, column);
        }
        text += "\n";
    }
    // An error halfway is added behind the rows already read, so a partly readable table does not
    // pass for a shorter one.
    if (rc != SQLITE_DONE) text += std::string("<error ") + sqlite3_errmsg(db) + ">";
    sqlite3_finalize(statement);
    return text;
}

// Unlike OpenDb, this reports no test failure: an unreadable file can be an expected result, and
// the callers turn null into a marker or -1. Read-only mode does not create a missing file.
Db OpenReadOnly(const CString& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8(path).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(raw, 5000);
    return db;
}
}  // namespace

// A sound database gives the single line "ok"; otherwise the problems found come one per line.
// Opening a file that is not a database may still succeed, and the error then appears in the text.
std::string IntegrityOf(const CString& path) {
    if (!FileExists(path)) return "<no file>";
    Db db = OpenReadOnly(path);
    if (!db) return "<cannot open>";
    std::string text;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return std::string("<error ") + sqlite3_errmsg(db.get()) + ">";
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!text.empty()) text += "\n";
        text += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    if (rc != SQLITE_DONE) text += std::string("<error ") + sqlite3_errmsg(db.get()) + ">";
    sqlite3_finalize(statement);
    return text;
}

std::string StoredRowsText(const CString& path) {
    if (!FileExists(path)) return "<no file>";
    Db db = OpenReadOnly(path);
    if (!db) return "<cannot open>";
    // Sorting by the first column makes the text independent of storage order, and SELECT * brings
    // in the extra columns too. A missing table shows as an error line in its section.
    return "[index]\n" + QueryText(db.get(), "SELECT * FROM [index] ORDER BY 1") + "[ysdek]\n" +
           QueryText(db.get(), "SELECT * FROM [ysdek] ORDER BY 1");
}

int PageCount(const CString& path) {
    Db db = OpenReadOnly(path);
    if (!db) return -1;
    std::string text = QueryText(db.get(), "PRAGMA page_count");
    // QueryText gives "i:12" and a newline for 12 pages; atoi starts behind the prefix and stops
    // at the newline. An error text lacks the prefix and becomes -1.
    return text.compare(0, 2, "i:") == 0 ? atoi(text.c_str() + 2) : -1;
}

// The result counts pages from 1, as DamagePage expects, so the two can be combined to damage one
// chosen table. An unknown table gives -1.
int RootPageOf(const CString& path, const char* table) {
    Db db = OpenReadOnly(path);
    if (!db) return -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table, -1, SQLITE_TRANSIENT);
    int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return page;
}

void DamagePage(const CString& path, int page) {
    Db db = OpenReadOnly(path);
    std::string size = db ? QueryText(db.get(), "PRAGMA page_size") : std::string();
    // The connection is needed just for the page size and is closed before the file is changed
    // underneath it.
    db.reset();
    // A failed open or query leaves no "i:" prefix. A failed ASSERT returns from this function
    // only; the calling test goes on unless it checks.
    ASSERT_EQ(size.compare(0, 2, "i:"), 0) << path.GetString();
    long long pageSize = atoll(size.c_str() + 2);
    // With 4096-byte pages, page 3 starts at 8192, while page 1 is hit at 100.
    long long offset = (page - 1) * pageSize + (page == 1 ? 100 : 0);  // past the file header on page 1
    // Without this check, a page number past the end would make the file longer instead of
    // damaging it.
    ASSERT_LE(offset + 16, static_cast<long long>(ReadFileBytes(path).size()));
    // Written in place, sharing everything: a window may hold the file open.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.GetString();
    char damage[16];
    // The bytes run from 0xA5 to 0xB4 and land on the page header of a table page, where 0xA5 is
    // no valid page type.
    for (int i = 0; i < 16; ++i) damage[i] = static_cast<char>(0xA5 + i);
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD written = 0;
    BOOL wrote = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, damage, sizeof damage, &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(wrote && written == sizeof damage) << path.GetString();
}

// Sharing everything allows reading while another program has the file open. A file that cannot be
// opened gives the same empty string as an empty file.
std::string ReadFileBytes(const CString& path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// True for a folder as well as a file.
bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The existing file is kept, so handles open elsewhere see the new bytes. It is not shortened:
// writing 10 bytes over 100 leaves the last 90 as they were.
void OverwriteInPlace(const CString& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.GetString();
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(ok && written == bytes.size()) << path.GetString();
}

// Replaces the whole file or creates it. With no sharing, this fails while another program has the
// file open; OverwriteInPlace serves that case.
void WriteFileBytes(const CString& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.GetString();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

Library::Library(const Options& options) : m_options(options), m_name(options.name.c_str()) {
    // Path() is built from this folder, so it must be set before the database is opened. A given
    // parent folder also bypasses the sweep of old test folders.
    m_baseDir = options.parentFolder.empty() ? MakeTempFolder(options.folderHint)
                                             : MakeFolderIn(CString(options.parentFolder.c_str()), options.folderHint);
    // SQLite creates a missing file but not a missing directory.
    CreateDirectoryA(m_baseDir + "\\定额库", nullptr);
    Db db = OpenDb(Path(), true);
    if (!db) return;
    std::string sql;
    // The extra columns are appended straight after the last fixed one, so a non-empty
    // chapterExtra has to begin with a comma, as in ", price REAL". The same goes for quotaExtra.
    if (options.createChapterTable)
        sql += "CREATE TABLE [index](" + QuoteName(options.chapterKey) +
               " INTEGER PRIMARY KEY AUTOINCREMENT, sura TEXT, suraname TEXT" + options.chapterExtra + ");";
    if (options.createQuotaTable)
        sql += "CREATE TABLE [ysdek](" + QuoteName(options.quotaKey) +
               " INTEGER PRIMARY KEY AUTOINCREMENT, denumber TEXT, fxname TEXT, danw TEXT, unitcode INTEGER, sura TEXT" +
               options.quotaExtra + ");";
    if (!sql.empty()) ExecOn(db.get(), Utf8(CString(sql.c_str())));  // key names may be Chinese
}

Library::Library(std::initializer_list<Chapter> chapters, std::initializer_list<Quota> quotas, const Options& options)
    : Library(options) {
    // The delegated constructor has finished by now, so the tables exist unless the options left
    // them out; a list for an omitted table must be empty.
    AddChapters(chapters);
    AddQuotas(quotas);
}

// Connections and locks on files in the folder should be gone by now, or those files stay behind.
Library::~Library() { RemoveTree(m_baseDir); }

CString Library::Path() const { return m_baseDir + "\\定额库\\" + m_name + ".mdb"; }
// The constructor does not create this folder, so the path may lead nowhere until a backup has
// been made.
CString Library::BackupPath() const { return m_baseDir + "\\备份定额库\\" + m_name + ".mdb"; }

void Library::AddChapters(const std::vector<Chapter>& chapters) {
    if (chapters.empty()) return;
    Db db = OpenDb(Path(), false);
    if (!db) return;
    // One transaction for the whole list avoids a separate commit to disk for each row, which
    // matters with thousands of chapters. Keys are assigned in list order.
    ExecOn(db.get(), "BEGIN");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO [index](sura, suraname) VALUES(?, ?)", -1, &statement, nullptr);
    for (const Chapter& chapter : chapters) {
        BindText(statement, 1, chapter.code);
        BindText(statement, 2, chapter.name);
        if (sqlite3_step(statement) != SQLITE_DONE) ADD_FAILURE() << "fixture insert: " << sqlite3_errmsg(db.get());
        // A statement has to be reset before it can run again. Old bindings survive the reset, but
        // both are set anew for each row, NULL included.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    ExecOn(db.get(), "COMMIT");
}

void Library::AddQuotas(const std::vector<Quota>& quotas) {
    if (quotas.empty()) return;
    Db db = OpenDb(Path(), false);
    if (!db) return;
    ExecOn(db.get(), "BEGIN");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.get(), "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)", -1, &statement, nullptr);
    for (const Quota& quota : quotas) {
        BindText(statement, 1, quota.number);
        BindText(statement, 2, quota.name);
        BindText(statement, 3, quota.unit);
        // Null is stored as NULL, "12" as the integer 12 and "m2" as text. The column's INTEGER
        // affinity still turns number-like text such as "-3" into an integer.
        if (!quota.unitCode) sqlite3_bind_null(statement, 4);
        else if (AllDigits(quota.unitCode)) sqlite3_bind_int64(statement, 4, _atoi64(quota.unitCode));
        else BindText(statement, 4, quota.unitCode);
        BindText(statement, 5, quota.code);
        if (sqlite3_step(statement) != SQLITE_DONE) ADD_FAILURE() << "fixture insert: " << sqlite3_errmsg(db.get());
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    ExecOn(db.get(), "COMMIT");
}

// Runs without a transaction of its own, so statements before a failing one stay committed unless
// the SQL itself begins one.
void Library::Exec(const std::string& sql) {
    Db db = OpenDb(Path(), false);
    if (db) ExecOn(db.get(), Utf8(CString(sql.c_str())));
}

std::vector<StoredChapter> Library::Chapters() const {
    std::vector<StoredChapter> rows;
    Db db = OpenDb(Path(), false);
    if (!db) return rows;
    sqlite3_stmt* statement = nullptr;
    std::string sql = "SELECT " + QuoteName(m_options.chapterKey) + ", sura, suraname FROM [index] ORDER BY 1";
    if (sqlite3_prepare_v2(db.get(), Utf8(CString(sql.c_str())).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db.get());
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        StoredChapter row;
        row.key = sqlite3_column_int64(statement, 0);
        // The flags are needed because NULL and empty text both arrive as an empty string below.
        // The type is read before the text, since fetching text may convert the value.
        row.codeNull = sqlite3_column_type(statement, 1) == SQLITE_NULL;
        row.nameNull = sqlite3_column_type(statement, 2) == SQLITE_NULL;
        row.code = FromUtf8(sqlite3_column_text(statement, 1));
        row.name = FromUtf8(sqlite3_column_text(statement, 2));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// Codes come in key order, which lets a test check the order of the rows with one comparison. NULL
// reads "<null>" and an empty code "".
std::vector<std::string> Library::ChapterCodes() const {
    std::vector<std::string> codes;
    for (const StoredChapter& row : Chapters()) codes.push_back(row.codeNull ? "<null>" : row.code.GetString());
    return codes;
}

std::vector<StoredQuota> Library::Quotas() const {
    std::vector<StoredQuota> rows;
    Db db = OpenDb(Path(), false);
    if (!db) return rows;
    sqlite3_stmt* statement = nullptr;
    std::string sql = "SELECT " + QuoteName(m_options.quotaKey) + ", denumber, fxname, danw, unitcode, sura FROM [ysdek] ORDER BY 1";
    if (sqlite3_prepare_v2(db.get(), Utf8(CString(sql.c_str())).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db.get());
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        StoredQuota row;
        row.key = sqlite3_column_int64(statement, 0);
        row.number = FromUtf8(sqlite3_column_text(statement, 1));
        row.name = FromUtf8(sqlite3_column_text(statement, 2));
        row.unit = FromUtf8(sqlite3_column_text(statement, 3));
        // Read as text whatever its stored type: the integer 12 gives "12". NULL and empty text
        // look alike here; StoredRowsText tells them apart.
        row.unitCode = FromUtf8(sqlite3_column_text(statement, 4));
        row.code = FromUtf8(sqlite3_column_text(statement, 5));
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// Returns the first column of the first row as an integer. A result of -1 means that the file
// could not be opened, the SQL was rejected or no row came back.
long long Library::Count(const std::string& sqlCountQuery) const {
    Db db = OpenDb(Path(), false);
    if (!db) return -1;
    sqlite3_stmt* statement = nullptr;
    std::string sql = Utf8(CString(sqlCountQuery.c_str()));
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db.get());
        return -1;
    }
    long long value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// Covers the main database file alone; a journal beside it is not included.
std::string Library::FileBytes() const { return ReadFileBytes(Path()); }

}  // namespace fixture
