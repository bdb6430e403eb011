#pragma once
// PostgreSQL's SQL: double quotes, lastval() for the new key, a write begun
// through the driver with the library's advisory lock, information_schema
// for the catalogue, text in UTF-8, a unique key on the chapter code, and
// the one-row change counter its statement triggers bump.
#include "SqlDialect.h"

class CPostgresDialect : public CSqlDialect {
public:
    static const CPostgresDialect& Instance();

    CString Quote(const CString& name) const override;
    CString NewKeyQuery() const override { return "SELECT lastval()"; }
    // Taken after the driver has left autocommit: one advisory lock per
    // library (advisory locks belong to their database), so every write of
    // the module, code allocation and the number check among them, waits
    // for the one before.
    CString BeginWrite() const override { return "SELECT pg_advisory_xact_lock(81515151)"; }
    CString ColumnsQuery() const override;
    CString Limited(const CString& select, int rows) const override;
    CString CodeIs(int parameter) const override { return "sura = ?"; }
    CString AsText(const CString& column) const override { return "CAST(" + column + " AS TEXT)"; }
    CString SameValue(const CString& left, const CString& right) const override { return left + " IS NOT DISTINCT FROM " + right; }
    CString InKeyOrder() const override { return " ORDER BY 1"; }
    bool NumbersCopiesInOrder() const override { return false; }
    CString KeyCounterPastLargest(const CString& quotedTable, const CString& quotedKey) const override;
    std::vector<std::wstring> CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                            const std::vector<ColumnDef>& quotaColumns) const override;
};
