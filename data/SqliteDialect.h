#pragma once
// SQLite's SQL: brackets, last_insert_rowid(), BEGIN IMMEDIATE for the write
// lock, pragma_table_info for the catalogue, the find's own function.
#include "SqlDialect.h"

class CSqliteDialect : public CSqlDialect {
public:
    static const CSqliteDialect& Instance();

    CString Quote(const CString& name) const override;
    CString NewKeyQuery() const override { return "SELECT last_insert_rowid()"; }
    CString BeginWrite() const override { return "BEGIN IMMEDIATE"; }
    CString ColumnsQuery() const override { return "SELECT name FROM pragma_table_info(?)"; }
    CString Limited(const CString& select, int rows) const override;
    CString CodeIs(int parameter) const override;
    CString AsText(const CString& column) const override { return "CAST(" + column + " AS TEXT)"; }
    CString SameValue(const CString& left, const CString& right) const override { return left + " IS " + right; }
    // ORDER BY 1 sorts by the key without knowing its name.
    CString InKeyOrder() const override { return " ORDER BY 1"; }
    std::vector<std::wstring> CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                            const std::vector<ColumnDef>& quotaColumns) const override;
    bool HasFindFunction() const override { return true; }
};
