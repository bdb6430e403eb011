/*
 * Builds the SQL that creates a library's tables, spelled with the quotes and type names a
 * TableTypes gives. FileLibraryStatements gets one CREATE TABLE for each of the two tables from
 * CreateTableText, which quotes the column names through QuotedBetween. The order of the columns
 * matters, as the first one becomes the row key whatever type it declares.
 */
#include "DialectText.h"

#include <cwchar>

CString QuotedBetween(const CString& name, char open, char close) {
    CString quoted(&open, 1);
    for (int i = 0; i < name.GetLength(); ++i) {
        char ch = name.GetAt(i);
        // With [ and ] as marks, a]b becomes [a]]b]; an opening mark inside the name stays single.
        if (ch == close) quoted += close;
        quoted += ch;
    }
    quoted += close;
    return quoted;
}

std::wstring QuotedBetween(const std::wstring& name, wchar_t open, wchar_t close) {
    std::wstring quoted(1, open);
    for (wchar_t ch : name) {
        if (ch == close) quoted += close;
        quoted += ch;
    }
    return quoted + close;
}

std::wstring CreateTableText(const wchar_t* table, const std::vector<ColumnDef>& columns, const TableTypes& types) {
    // The table name goes in as it is, so the caller passes it already quoted.
    std::wstring sql = std::wstring(L"CREATE TABLE ") + table + L"(";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) sql += L", ";
        sql += QuotedBetween(columns[i].name, types.open, types.close) + L" ";
        const std::wstring& type = columns[i].type;
        // The row key is numbered by the database and gives the stored order.
        if (i == 0) sql += types.key;
        else if (type == L"INTEGER") sql += types.integer;
        else if (type == L"REAL") sql += types.real;
        else if (type == L"BLOB") sql += types.blob;
        else sql += types.text;
    }
    return sql + L")";
}

bool HasColumnNamed(const std::vector<ColumnDef>& columns, const wchar_t* name) {
    // Case is ignored, as SQLite does for column names.
    for (const ColumnDef& c : columns)
        if (_wcsicmp(c.name.c_str(), name) == 0) return true;
    return false;
}

std::vector<std::wstring> FileLibraryStatements(const std::vector<ColumnDef>& chapterColumns,
                                                const std::vector<ColumnDef>& quotaColumns, const TableTypes& types) {
    std::vector<std::wstring> statements = {CreateTableText(L"[index]", chapterColumns, types),
                                            CreateTableText(L"[ysdek]", quotaColumns, types)};
    // Without both columns the CREATE INDEX would fail, so the tables are then made without it.
    if (HasColumnNamed(quotaColumns, L"sura") && HasColumnNamed(quotaColumns, L"denumber"))
        statements.push_back(L"CREATE INDEX ysdek_sura_denumber ON [ysdek](sura, denumber)");
    return statements;
}
