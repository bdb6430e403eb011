#pragma once
// Reads a whole quota library file: both tables, every column, every row in
// stored order, values as the file holds them.
#include <memory>
#include <string>

#include "../data/DbConnection.h"
#include "../data/FileKind.h"
#include "../data/TableData.h"

struct LibraryContents {
    TableData chapters;  // [index]
    TableData quotas;    // [ysdek]
};

class CLibraryFile {
public:
    // Opens an existing library; refuses (with a message for the user) a
    // missing file, an Access file, any file the module's opening check
    // refuses (not a library, cut short, a table or a column the module
    // reads missing, held by another program), or a path GBK cannot name.
    static std::unique_ptr<CLibraryFile> Open(const std::wstring& path, std::wstring& message);
    // A database file the tool has just written, whatever its columns.
    static std::unique_ptr<CLibraryFile> OpenStored(const std::wstring& path, std::wstring& message);
    // Both tables; unless told otherwise, refuses tables without the columns the module reads.
    bool Read(LibraryContents& contents, std::wstring& message, bool requireModuleColumns = true);
    // Whether the tables have the columns the module reads (message: which is missing).
    static bool HasModuleColumns(const std::vector<ColumnDef>& chapterColumns, const std::vector<ColumnDef>& quotaColumns,
                                 std::wstring& message);
    CDbConnection& Connection() { return *m_connection; }
    const std::wstring& Path() const { return m_path; }

private:
    CLibraryFile() = default;
    static bool NarrowPath(const std::wstring& path, CString& narrow, std::wstring& message);
    bool ReadTable(const char* table, TableData& data, std::wstring& message);

    std::wstring m_path;
    std::unique_ptr<CDbConnection> m_connection;
};
