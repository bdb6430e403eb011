#include "SqliteDialect.h"

#include <cstdio>

#include "DialectText.h"
#include "LibrarySchema.h"

const CSqliteDialect& CSqliteDialect::Instance() {
    static const CSqliteDialect dialect;
    return dialect;
}

CString CSqliteDialect::Quote(const CString& name) const { return QuotedBetween(name, '"', '"'); }

CString CSqliteDialect::Limited(const CString& select, int rows) const {
    CString limit;
    limit.Format(" LIMIT %d", rows);
    return "SELECT " + select + limit;
}

// A code stored as a number (the column has no type that keeps text as
// text) matches its text as well; compared as text, 1.10 is not 1.1.
CString CSqliteDialect::CodeIs(int parameter) const {
    char text[160];
    snprintf(text, sizeof text, "(%s IN (?%d, CAST(?%d AS NUMERIC)) AND CAST(%s AS TEXT) = ?%d)", schema::kCode, parameter,
             parameter, schema::kCode, parameter);
    return text;
}

std::vector<std::wstring> CSqliteDialect::CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                                        const std::vector<ColumnDef>& quotaColumns) const {
    const TableTypes types = {L'"', L'"', L"INTEGER PRIMARY KEY AUTOINCREMENT", L"INTEGER", L"REAL", L"TEXT", L"BLOB"};
    return FileLibraryStatements(chapterColumns, quotaColumns, types);
}
