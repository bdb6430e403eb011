#include "LibraryFile.h"

#include <windows.h>

#include <cstring>

#include "../data/LibrarySchema.h"
#include "sqlite3.h"

namespace {
const wchar_t* const kChapterColumns[] = {L"sura", L"suraname"};
const wchar_t* const kQuotaColumns[] = {L"denumber", L"fxname", L"danw", L"unitcode", L"sura"};

std::wstring TypeOfDeclared(const wchar_t* declared) {
    std::wstring type = declared ? declared : L"";
    for (wchar_t& ch : type) ch = static_cast<wchar_t>(towupper(ch));
    // SQLite's own affinity rules, so a column keeps its storage class.
    if (type.find(L"INT") != std::wstring::npos) return L"INTEGER";
    if (type.find(L"CHAR") != std::wstring::npos || type.find(L"CLOB") != std::wstring::npos ||
        type.find(L"TEXT") != std::wstring::npos)
        return L"TEXT";
    if (type.empty() || type.find(L"BLOB") != std::wstring::npos) return L"BLOB";
    if (type.find(L"REAL") != std::wstring::npos || type.find(L"FLOA") != std::wstring::npos ||
        type.find(L"DOUB") != std::wstring::npos)
        return L"REAL";
    return L"REAL";
}

CellValue ValueAt(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return CellValue::MakeInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return CellValue::MakeReal(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const wchar_t* text = static_cast<const wchar_t*>(sqlite3_column_text16(statement, column));
        int bytes = sqlite3_column_bytes16(statement, column);
        return CellValue::MakeText(std::wstring(text, text + bytes / 2));
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        int bytes = sqlite3_column_bytes(statement, column);
        return CellValue::MakeBlob(std::string(data, data + bytes));
    }
    default: return CellValue();
    }
}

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
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileKind::Unreadable;
    char head[32] = {};
    DWORD got = 0;
    ReadFile(file, head, sizeof head, &got, nullptr);
    CloseHandle(file);
    if (got >= 16 && memcmp(head, "SQLite format 3", 16) == 0) return FileKind::Sqlite;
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

bool CLibraryFile::ReadTable(const char* table, TableData& data, std::wstring& message) {
    data = TableData();
    StatementHandle statement = m_connection->Prepare(CString("SELECT * FROM ") + table, {});
    if (!statement) {
        message = L"不是定额库：缺少表 " + CString(table).ToUtf16() + L"（" + m_connection->LastError().ToUtf16() + L"）";
        return false;
    }
    sqlite3_stmt* raw = statement.get();
    int columns = sqlite3_column_count(raw);
    for (int i = 0; i < columns; ++i) {
        ColumnDef column;
        column.name = static_cast<const wchar_t*>(sqlite3_column_name16(raw, i));
        column.type = TypeOfDeclared(static_cast<const wchar_t*>(sqlite3_column_decltype16(raw, i)));
        data.columns.push_back(column);
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        TableRow row;
        row.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) row.push_back(ValueAt(raw, i));
        data.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_connection->NoteError();
        message = L"读取表 " + CString(table).ToUtf16() + L" 失败：" + m_connection->LastError().ToUtf16();
        return false;
    }
    return true;
}

bool CLibraryFile::Read(LibraryContents& contents, std::wstring& message, bool requireModuleColumns) {
    if (!ReadTable(schema::kChapterTable, contents.chapters, message) || !ReadTable(schema::kQuotaTable, contents.quotas, message))
        return false;
    if (!requireModuleColumns) return true;
    std::wstring missing;
    if (!HasAll(contents.chapters, kChapterColumns, 2, missing)) {
        message = L"不是定额库：表 [index] 缺少列 " + missing;
        return false;
    }
    if (!HasAll(contents.quotas, kQuotaColumns, 5, missing)) {
        message = L"不是定额库：表 [ysdek] 缺少列 " + missing;
        return false;
    }
    return true;
}
