/*
 * Moves a quota library between a file and a PostgreSQL database, or checks one held in a
 * database, and reports on the console. Run picks Push, Pull or Check; each opens its source
 * before it touches a destination, copies the rows, then compares both sides or applies the rules.
 * Refusals go through Refuse and end with exit code 2, while 0 means success and 1 a check with
 * findings. Copying and comparing in Push and Pull share one progress count, kept in
 * m_shownTenths.
 */
#include "ServerCommands.h"

#include <windows.h>

#include "../data/AccessLibraryReader.h"
#include "../data/LibraryComparison.h"
#include "../data/LibraryFileCopy.h"
#include "../data/PostgresConnection.h"
#include "../data/ServerAddress.h"
#include "../data/ServerLibraryUpload.h"
#include "../data/SqliteConnection.h"
#include "../rules/LibraryChecker.h"
#include "../rules/LibraryFile.h"
#include "CommandHelp.h"
#include "FindingReport.h"

namespace {
// Ignores case, so TEAM.DSN matches .dsn. The length test comes first because the subtraction
// would otherwise point before the text.
bool EndsWith(const std::wstring& text, const wchar_t* end) {
    size_t length = wcslen(end);
    return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, end) == 0;
}

// A table whose count cannot be read adds 0 instead of failing. The sum serves only progress and
// the closing message; copying and comparing decide success.
long long RowsOf(CDbConnection& db) {
    long long total = 0;
    // The names must be quoted because index is a keyword in SQLite.
    for (const char* table : {"index", "ysdek"}) {
        std::unique_ptr<CDbStatement> count = db.Prepare("SELECT count(*) FROM " + db.Dialect().Quote(table), {});
        if (count && count->Step() == CDbStatement::Row) total += count->ColumnInteger(0);
    }
    return total;
}

std::wstring ServerRefusalWords(ServerRefusal refusal) {
    switch (refusal) {
    case ServerRefusal::NeedsPassword:
        return L"服务器要求密码，而 libpq 的密码文件中没有：请写入 PGPASSFILE 所指的文件（或 %APPDATA%\\postgresql\\pgpass.conf）";
    case ServerRefusal::WrongPassword: return L"密码错误";
    case ServerRefusal::Unreachable: return L"无法连接服务器";
    case ServerRefusal::NotALibrary: return L"服务器上没有这个定额库";
    case ServerRefusal::MayNotRead: return L"没有查看此定额库的权限";
    default: return L"无法连接";
    }
}

// A temporary file name in the temporary folder, the file not made.
std::wstring TemporaryPath(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH] = {}, name[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number, Windows picks an unused name and creates the file to hold it, so Check
    // has to delete it even when the copy fails.
    if (!GetTempFileNameW(folder, prefix, 0, name)) return std::wstring();
    return name;  // made empty: VACUUM INTO takes an empty file
}
}  // namespace

// Claims push and pull whatever follows them, so that a wrong number of arguments reaches Run and
// gets the help text. A check is claimed only when its second argument names a .dsn.
bool CServerCommands::Handles(const std::vector<std::wstring>& args) {
    if (args.empty()) return false;
    if (args[0] == L"push" || args[0] == L"pull") return true;
    return args[0] == L"check" && args.size() >= 2 && EndsWith(args[1], L".dsn");
}

// Needs at least one argument, which Handles has made sure of when it returned true.
int CServerCommands::Run(const std::vector<std::wstring>& args) {
    const std::wstring& command = args[0];
    std::vector<std::wstring> rest(args.begin() + 1, args.end());
    bool json = false;
    // The option counts only as the last argument of check. "push a b --json" keeps it, so three
    // arguments remain where two are wanted and the help is shown.
    if (command == L"check" && !rest.empty() && rest.back() == L"--json") {
        json = true;
        rest.pop_back();
    }
    if (rest.size() != (command == L"check" ? 1u : 2u)) {
        std::wstring help;
        CommandHelp(command, help);
        m_console.Err(L"qvlib：" + command + L" 的参数不对\n" + help);
        return 2;
    }
    if (command == L"push") return Push(rest[0], rest[1]);
    if (command == L"pull") return Pull(rest[0], rest[1]);
    return Check(rest[0], json);
}

int CServerCommands::Refuse(const std::wstring& command, const std::wstring& message) {
    m_console.Err(L"qvlib " + command + L"：" + message + L"\n");
    return 2;
}

// Prints a line only when another tenth is reached, so a run shows at most eleven. The field
// starts at -1, which lets 0% appear.
void CServerCommands::Progress(const wchar_t* what, long long done, long long total) {
    if (total <= 0) return;
    // Rows beyond the total are capped, so the share stays within 0 to 10 even if the source grew
    // after it was counted. For example, 70 of 200 gives 3, shown as 30%.
    int tenths = static_cast<int>((done > total ? total : done) * 10 / total);
    if (tenths <= m_shownTenths) return;
    m_shownTenths = tenths;
    m_console.Err(std::wstring(L"进度（") + what + L"）：" + std::to_wstring(done) + L"/" + std::to_wstring(total) + L" 行（" +
                  std::to_wstring(tenths * 10) + L"%）\n");
}

std::unique_ptr<CDbConnection> CServerCommands::Connect(const std::wstring& dsn, bool asLibrary, std::wstring& message) {
    CServerAddress address;
    CString refusal;
    if (!address.Read(CString::FromUtf16(dsn.c_str()), refusal)) {
        message = refusal.ToUtf16();
        return nullptr;
    }
    ServerRefusal why = ServerRefusal::None;
    CString detail;
    std::wstring connection = address.ConnectionString(L"");
    // Pull and Check need a library to be there already; Push needs only the database and looks
    // for library tables itself.
    std::unique_ptr<CPostgresConnection> server = asLibrary ? CPostgresConnection::OpenLibrary(connection, why, detail)
                                                            : CPostgresConnection::Connect(connection, why, detail);
    if (!server) message = ServerRefusalWords(why) + L"：" + detail.ToUtf16();
    return std::unique_ptr<CDbConnection>(server.release());
}

// Access and SQLite files both come back as a CDbConnection, so Push handles them alike.
std::unique_ptr<CDbConnection> CServerCommands::OpenFile(const std::wstring& path, std::wstring& message) {
    CString error;
    if (KindOfFile(path) == FileKind::Access) {
        std::unique_ptr<CDbConnection> copy = ReadAccessLibrary(CString::FromUtf16(path.c_str()), error);
        if (!copy) message = L"无法读取 Access 定额库 " + path + L"：" + error.ToUtf16();
        return copy;
    }
    // Checked as every other command checks a library file, then opened for reading.
    if (!CLibraryFile::Open(path, message)) return nullptr;
    std::unique_ptr<CSqliteConnection> file = CSqliteConnection::Open(CString::FromUtf16(path.c_str()), error);
    if (!file) message = path + L"：" + error.ToUtf16();
    return std::unique_ptr<CDbConnection>(file.release());
}

// The file is opened first, so an unreadable one is refused before the server is contacted.
int CServerCommands::Push(const std::wstring& library, const std::wstring& dsn) {
    std::wstring message;
    std::unique_ptr<CDbConnection> file = OpenFile(library, message);
    if (!file) return Refuse(L"push", message);
    std::unique_ptr<CDbConnection> server = Connect(dsn, false, message);
    if (!server) return Refuse(L"push", message);
    bool holds = false;
    if (!HoldsLibraryTables(*server, holds, message)) return Refuse(L"push", message);
    // Existing library tables stop the upload, so Push never mixes its rows with theirs.
    if (holds) return Refuse(L"push", L"服务器数据库中已有定额库的表，未改动：" + dsn);
    // Each row counts twice, once uploaded and once compared. With 500 rows the total is 1000:
    // uploading runs to 50%, and comparing continues from 500 to 100%.
    long long total = RowsOf(*file) * 2;
    if (!UploadLibrary(*file, *server, message, [&](long long rows) { Progress(L"上传", rows, total); }))
        return Refuse(L"push", L"上传失败，服务器数据库未改动：" + message);
    long long written = total / 2;
    if (!SameLibraryRows(*file, *server, message, [&](long long rows) { Progress(L"校验", written + rows, total); }))
        return Refuse(L"push", L"校验发现不同：" + message);
    m_console.Out(L"已上传到 " + dsn + L"：" + std::to_wstring(written) + L" 行，逐行校验无误\n");
    return 0;
}

int CServerCommands::Pull(const std::wstring& dsn, const std::wstring& library) {
    if (GetFileAttributesW(library.c_str()) != INVALID_FILE_ATTRIBUTES) return Refuse(L"pull", L"文件已存在，未改动：" + library);
    std::wstring message;
    std::unique_ptr<CDbConnection> server = Connect(dsn, true, message);
    if (!server) return Refuse(L"pull", message);
    // Written beside the target under another name, renamed once verified.
    std::wstring staged = library + L".pulling";
    // CREATE_NEW fails if the staged name is taken. A file left there by something else is
    // therefore neither overwritten nor deleted further down.
    HANDLE made = CreateFileW(staged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return Refuse(L"pull", L"无法创建文件：" + staged);
    // The handle shares nothing, so it must be closed before the copy can open the file.
    CloseHandle(made);
    long long total = RowsOf(*server) * 2;
    DatabaseCopyOutcome copy =
        CopyLibraryIntoFile(*server, CString::FromUtf16(staged.c_str()), [&](long long rows) { Progress(L"下载", rows, total); });
    // Becomes true only when the copy finished, the file opened again and the rows compared equal.
    bool same = false;
    if (copy.kind == DatabaseCopyOutcome::Copied) {
        CString error;
        // This connection lives only in this block. It has to be closed before the rename or
        // deletion, which Windows refuses while SQLite holds the file open.
        std::unique_ptr<CSqliteConnection> file = CSqliteConnection::Open(CString::FromUtf16(staged.c_str()), error);
        same = file && SameLibraryRows(*server, *file, message, [&](long long rows) { Progress(L"校验", total / 2 + rows, total); });
        if (!file) message = error.ToUtf16();
    } else {
        message = copy.detail.ToUtf16();
    }
    // Without MOVEFILE_REPLACE_EXISTING the rename fails if the target has appeared since the
    // first test, so that file survives.
    if (!same || !MoveFileExW(staged.c_str(), library.c_str(), MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(staged.c_str());
        return Refuse(L"pull", L"下载失败，未写入 " + library + L"：" + message);
    }
    m_console.Out(L"已下载到 " + library + L"：" + std::to_wstring(total / 2) + L" 行，逐行校验无误\n");
    return 0;
}

int CServerCommands::Check(const std::wstring& dsn, bool json) {
    std::wstring message;
    std::unique_ptr<CDbConnection> server = Connect(dsn, true, message);
    if (!server) return Refuse(L"check", message);
    // The rules are checked on one state of the library, read into a file of the tool's own.
    std::wstring copyPath = TemporaryPath(L"qvc");
    if (copyPath.empty()) return Refuse(L"check", L"无法创建临时文件");
    DatabaseCopyOutcome copy = CopyLibraryIntoFile(*server, CString::FromUtf16(copyPath.c_str()));
    // The outcome is kept here instead of returned at once, so every path after the copy reaches
    // the deletion. The library file is closed by then, as its block has ended.
    int result = 2;
    if (copy.kind != DatabaseCopyOutcome::Copied) {
        result = Refuse(L"check", L"无法读取服务器上的定额库：" + copy.detail.ToUtf16());
    } else {
        std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(copyPath, message);
        std::vector<Finding> findings;
        if (!file || !CLibraryChecker::Check(*file, findings, message)) {
            result = Refuse(L"check", message);
        } else {
            if (json) m_console.OutBytes(CFindingReport::Json(dsn, findings));
            else m_console.Out(CFindingReport::Text(findings));
            // Findings give 1, so a script can tell them from a check that could not run, which
            // gives 2.
            result = findings.empty() ? 0 : 1;
        }
    }
    DeleteFileW(copyPath.c_str());
    return result;
}
