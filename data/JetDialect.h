#pragma once
// Jet SQL, as Access drivers parse it: brackets, SELECT @@IDENTITY for the
// new key, TOP for a limit, transactions through the driver (SQLEndTran),
// the catalogue through SQLColumns. The drivers that cannot parse ORDER BY
// (MDBTools) get rows in no promised order: the caller sorts by key.
#include "SqlDialect.h"

class CJetDialect : public CSqlDialect {
public:
    static const CJetDialect& Instance();

    CString Quote(const CString& name) const override;
    CString NewKeyQuery() const override { return "SELECT @@IDENTITY"; }
    CString BeginWrite() const override { return CString(); }
    CString ColumnsQuery() const override { return CString(); }
    CString Limited(const CString& select, int rows) const override;
    // Jet compares a text column with a text parameter as text.
    CString CodeIs(int parameter) const override { return "sura = ?"; }
    CString AsText(const CString& column) const override { return "CStr(" + column + ")"; }
    CString SameValue(const CString& left, const CString& right) const override;
    CString InKeyOrder() const override { return CString(); }
    std::vector<std::wstring> CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                            const std::vector<ColumnDef>& quotaColumns) const override;
};
