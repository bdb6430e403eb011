/*
 * Recognises a library by its leading bytes, opens it through SQLite and reads its two tables into
 * memory. Open turns each kind of file that is not SQLite into its own message before a connection
 * is tried. Read then loads the chapters and the quotas, and can also require the columns that the
 * program works with.
 */
#include "LibraryFile.h"

#include <windows.h>

#include <cstring>

#include "../data/LibrarySchema.h"
#include "StoredRowCursor.h"
#include "../data/SqliteConnection.h"

namespace {
const wchar_t* const kChapterColumns[] = {L"sura", L"suraname"};
const wchar_t* const kQuotaColumns[] = {L"denumber", L"fxname", L"danw", L"unitcode", L"sura"};

// Stops at the first missing name, so the message names one column even when several are missing.
// Further columns and a different order are accepted.
bool HasAll(const TableData& data, const wchar_t* const* names, size_t count, std::wstring& missing) {
    for (size_t i = 0; i < count; ++i) {
        if (data.ColumnIndex(names[i]) < 0) {
            missing = names[i];
            return false;
        }
    }
    return true;
}
}  // namespace

FileKind KindOfFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Other;
    // Sharing both read and write lets the look succeed while another program has the file open,
    // provided that program shares reading.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::Unreadable;
    char head[32] = {};
    DWORD got = 0;
    // The result needs no test: after a failed read, or for an empty file, `got` is too small for
    // either signature and the file counts as Other.
    ReadFile(file, head, sizeof head, &got, nullptr);
    CloseHandle(file);
    // The text has 15 characters; the 16th byte compared is the terminating zero, which belongs to
    // the SQLite header.
    if (got >= 16 && memcmp(head, "SQLite format 3", 16) == 0) return FileKind::Sqlite;
    // The Access signature begins after 4 bytes and is 15 long, so 4 + 15 = 19 bytes must have
    // been read.
    if (got >= 19 && (memcmp(head + 4, "Standard Jet DB", 15) == 0 || memcmp(head + 4, "Standard ACE DB", 15) == 0))
        return FileKind::Access;
    return FileKind::Other;
}

std::unique_ptr<CLibraryFile> CLibraryFile::Open(const std::wstring& path, std::wstring& message) {
    switch (KindOfFile(path)) {
    case FileKind::Missing: message = L"定额库文件不存在：" + path; return nullptr;
    case FileKind::Unreadable: message = L"无法读取定额库文件（可能被其他程序占用）：" + path; return nullptr;
    case FileKind::Access:
        message = L"这是 Microsoft Access 数据库文件，不是本程序格式的定额库：" + path +
                  L"\n请先用 qvlib import-jet 把它转换为新的定额库。";
        return nullptr;
    case FileKind::Other: message = L"不是定额库文件：" + path; return nullptr;
    case FileKind::Sqlite: break;
    }
    // The connection takes a narrow path. A path that lost characters in the conversion could name
    // a different file, so it is refused.
    bool lossy = false;
    CString narrowPath = CString::FromUtf16(path.c_str(), static_cast<int>(path.size()), lossy);
    if (lossy) {
        message = L"路径中有 GBK 无法表示的字符：" + path;
        return nullptr;
    }
    CString error;
    std::unique_ptr<CLibraryFile> file(new CLibraryFile());
    file->m_path = path;
    file->m_connection = CSqliteConnection::Open(narrowPath, error);
    if (!file->m_connection) {
        message = L"无法打开定额库：" + path + L"（" + error.ToUtf16() + L"）";
        return nullptr;
    }
    return file;
}

// `data` is cleared first, so nothing from an earlier read remains. On failure it may hold the
// rows read so far and must not be used as a whole table.
bool CLibraryFile::ReadTable(const char* table, TableData& data, std::wstring& message) {
    data = TableData();
    CStoredRowCursor rows(*m_connection, table, message);
    if (!rows.Ready()) return false;
    data.columns = rows.Columns();
    while (rows.Next()) data.rows.push_back(rows.Row());
    // Next returns false both at the end and on an error; only Failed tells the two apart.
    return !rows.Failed(message);
}

bool CLibraryFile::Read(LibraryContents& contents, std::wstring& message, bool requireModuleColumns) {
    if (!ReadTable(schema::kChapterTable, contents.chapters, message) || !ReadTable(schema::kQuotaTable, contents.quotas, message))
        return false;
    return !requireModuleColumns || HasModuleColumns(contents.chapters.columns, contents.quotas.columns, message);
}

bool CLibraryFile::HasModuleColumns(const std::vector<ColumnDef>& chapterColumns, const std::vector<ColumnDef>& quotaColumns,
                                    std::wstring& message) {
    // Tables without rows, made only so that ColumnIndex can search the given columns.
    TableData chapters, quotas;
    chapters.columns = chapterColumns;
    quotas.columns = quotaColumns;
    std::wstring missing;
    if (!HasAll(chapters, kChapterColumns, 2, missing)) {
        message = L"不是定额库：表 [index] 缺少列 " + missing;
        return false;
    }
    if (!HasAll(quotas, kQuotaColumns, 5, missing)) {
        message = L"不是定额库：表 [ysdek] 缺少列 " + missing;
        return false;
    }
    return true;
}
