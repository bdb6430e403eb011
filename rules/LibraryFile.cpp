/*
 * Opens a library file once its kind, path and content have been checked, and reads both tables
 * whole. Open passes only a usable file on to OpenStored, which makes the connection that Read and
 * Connection() then depend on. A refusal comes back as null or false, with the reason in message.
 */
#include "LibraryFile.h"

#include "../data/LibraryCheck.h"
#include "../data/LibrarySchema.h"
#include "../data/SqliteConnection.h"
#include "../data/StoredRowCursor.h"

std::unique_ptr<CLibraryFile> CLibraryFile::Open(const std::wstring& path, std::wstring& message) {
    // The kind is settled first, so that an Access file gets advice on converting it rather than a
    // plain refusal.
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
    CString narrowPath;
    if (!NarrowPath(path, narrowPath, message)) return nullptr;
    // The module's own opening check: the same tables and columns, a file
    // not cut short, not held by another program.
    LibraryVerdict verdict = CheckLibraryFile(narrowPath);
    std::wstring detail = verdict.detail.IsEmpty() ? std::wstring() : L"（" + verdict.detail.ToUtf16() + L"）";
    switch (verdict.kind) {
    case LibraryVerdict::Usable: return OpenStored(path, message);
    case LibraryVerdict::Locked: message = L"无法读取定额库文件（可能被其他程序占用）：" + path; break;
    case LibraryVerdict::MissingTable: message = L"不是定额库：文件中没有表 " + verdict.table.ToUtf16() + L"：" + path; break;
    case LibraryVerdict::MissingColumn:
        message = L"不是定额库：表 " + verdict.table.ToUtf16() + L" 缺少列 " + verdict.column.ToUtf16();
        break;
    case LibraryVerdict::AccessFile:
    case LibraryVerdict::NotALibrary: message = L"不是定额库文件：" + path + detail; break;
    }
    return nullptr;
}

bool CLibraryFile::NarrowPath(const std::wstring& path, CString& narrow, std::wstring& message) {
    bool lossy = false;
    // The check and the connection both take the narrow path, so one that loses characters is
    // refused here before it could name a different file.
    narrow = CString::FromUtf16(path.c_str(), static_cast<int>(path.size()), lossy);
    if (lossy) message = L"路径中有 GBK 无法表示的字符：" + path;
    return !lossy;
}

std::unique_ptr<CLibraryFile> CLibraryFile::OpenStored(const std::wstring& path, std::wstring& message) {
    CString narrowPath;
    // Converted here again because this can be called directly, without going through Open.
    if (!NarrowPath(path, narrowPath, message)) return nullptr;
    CString error;
    // Plain new, since std::make_unique cannot reach the private constructor.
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
    // Clears what an earlier read left. After a failed read, data holds only the rows that came
    // before the failure.
    data = TableData();
    CStoredRowCursor rows(*m_connection, table, message);
    if (!rows.Ready()) return false;
    data.columns = rows.Columns();
    while (rows.Next()) data.rows.push_back(rows.Row());
    return !rows.Failed(message);
}

bool CLibraryFile::Read(LibraryContents& contents, std::wstring& message, bool requireModuleColumns) {
    if (!ReadTable(schema::kChapterTable, contents.chapters, message) || !ReadTable(schema::kQuotaTable, contents.quotas, message))
        return false;
    // The columns are compared after both tables have been read, so contents is already filled
    // when this refuses them.
    return !requireModuleColumns || HasModuleColumns(contents.chapters.columns, contents.quotas.columns, message);
}

bool CLibraryFile::HasModuleColumns(const std::vector<ColumnDef>& chapterColumns, const std::vector<ColumnDef>& quotaColumns,
                                    std::wstring& message) {
    const std::vector<ColumnDef>* tables[] = {&chapterColumns, &quotaColumns};
    // The tables pair with kRequiredTables by position, chapters at 0 and quotas at 1, so both
    // orders must change together. Each list of columns ends with a null pointer, and the first
    // column not found ends the search.
    for (size_t t = 0; t < 2; ++t) {
        TableData data;
        data.columns = *tables[t];
        const schema::RequiredTable& required = schema::kRequiredTables[t];
        for (const char* const* column = required.columns; *column; ++column) {
            std::wstring name = CString(*column).ToUtf16();
            if (data.ColumnIndex(name.c_str()) < 0) {
                message = L"不是定额库：表 " + CString(required.shown).ToUtf16() + L" 缺少列 " + name;
                return false;
            }
        }
    }
    return true;
}
