#pragma once
// Pieces the dialects share: a name quoted between two marks (the closing
// mark doubled inside), and the CREATE TABLE of a library's table.
#include <string>
#include <vector>

#include "../framework/CString.h"
#include "TableData.h"

CString QuotedBetween(const CString& name, char open, char close);
std::wstring QuotedBetween(const std::wstring& name, wchar_t open, wchar_t close);

struct TableTypes {
    wchar_t open, close;              // the identifier quotes
    const wchar_t* key;               // the row key's type, numbered by the database
    const wchar_t* integer;           // the other storage classes' types
    const wchar_t* real;
    const wchar_t* text;
    const wchar_t* blob;
};
// "CREATE TABLE <table>(<key> <key type>, <name> <type>, ...)".
std::wstring CreateTableText(const wchar_t* table, const std::vector<ColumnDef>& columns, const TableTypes& types);
bool HasColumnNamed(const std::vector<ColumnDef>& columns, const wchar_t* name);
// A file library's two tables, [index] and [ysdek], and the index the list
// reads a chapter's items by, in the given types.
std::vector<std::wstring> FileLibraryStatements(const std::vector<ColumnDef>& chapterColumns,
                                                const std::vector<ColumnDef>& quotaColumns, const TableTypes& types);
