#pragma once
// Creates a new library file: the tables [index] and [ysdek] with the row key
// 编号 first, the columns the module uses, and the index on [ysdek](sura,
// denumber). Rows can then be written with their own keys and values, all in
// one transaction that Commit ends. The file is written under a temporary
// name beside the path (CStagedFile) and takes the path's name in Publish,
// once checked: a writer killed on the way leaves nothing under that name.
// Only the .cpp sees sqlite3.h.
#include <memory>
#include <string>
#include <vector>

#include "../framework/CString.h"
#include "SqliteConnection.h"
#include "StagedFile.h"
#include "TableData.h"

class CLibraryCreator {
public:
    // The columns of a new library as the module uses them, row key first.
    static std::vector<ColumnDef> ChapterColumns();
    static std::vector<ColumnDef> QuotaColumns();

    // Creates the file and both tables; refuses a path that exists. The
    // column lists start with the row key; a caller bringing a library over
    // passes the columns it found (their first column becomes the row key).
    static std::unique_ptr<CLibraryCreator> Create(const std::wstring& path, const std::vector<ColumnDef>& chapterColumns,
                                                   const std::vector<ColumnDef>& quotaColumns, CString& error);
    ~CLibraryCreator();
    CLibraryCreator(const CLibraryCreator&) = delete;
    CLibraryCreator& operator=(const CLibraryCreator&) = delete;

    // Rows of one table, each with as many values as the table has columns,
    // in the table's column order. The first value is the row key; NULL there
    // lets the database number the row.
    bool AddChapterRow(const TableRow& row) { return AddRow(m_chapterInsert.get(), row) && ++m_nChapterRows; }
    bool AddQuotaRow(const TableRow& row) { return AddRow(m_quotaInsert.get(), row) && ++m_nQuotaRows; }
    // Ends the transaction and closes the file, still under its temporary name.
    bool Commit();
    // After Commit: reads the file again (its structure sound, every row
    // written there) and gives it the path's name; refuses when a file has
    // come to that name meanwhile. False leaves the temporary file, which
    // Discard (or the destructor) removes.
    bool Publish();
    // Closes the file and deletes it (nothing of it is kept); a published
    // file stays.
    void Discard();
    // Where the file is now: its temporary name until published.
    const std::wstring& Path() const { return m_bPublished ? m_file->Target() : m_file->Staged(); }
    const CString& LastError() const { return m_strError; }

private:
    CLibraryCreator() = default;
    bool Exec(const std::string& sql);
    StatementHandle PrepareInsert(const char* table, size_t columns);
    bool AddRow(sqlite3_stmt* insert, const TableRow& row);
    void NoteError();

    bool Verify();

    std::unique_ptr<CStagedFile> m_file;
    bool m_bPublished = false;
    long long m_nChapterRows = 0;
    long long m_nQuotaRows = 0;
    std::unique_ptr<sqlite3, SqliteCloser> m_db;
    StatementHandle m_chapterInsert;
    StatementHandle m_quotaInsert;
    CString m_strError;
};
