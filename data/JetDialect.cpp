#include "JetDialect.h"

#include "DialectText.h"

const CJetDialect& CJetDialect::Instance() {
    static const CJetDialect dialect;
    return dialect;
}

// Jet takes no quote mark inside a bracketed name; ']' cannot be escaped
// either, so it is left out rather than ending the name early.
CString CJetDialect::Quote(const CString& name) const {
    CString quoted("[");
    for (int i = 0; i < name.GetLength(); ++i)
        if (name.GetAt(i) != ']') quoted += name.GetAt(i);
    return quoted + "]";
}

CString CJetDialect::Limited(const CString& select, int rows) const {
    CString top;
    top.Format("SELECT TOP %d ", rows);
    return top + select;
}

// Jet has no IS between two values; the texts a window shows are never NULL.
CString CJetDialect::SameValue(const CString& left, const CString& right) const {
    return "(" + left + " = " + right + ")";
}

std::vector<std::wstring> CJetDialect::CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                                     const std::vector<ColumnDef>& quotaColumns) const {
    const TableTypes types = {L'[', L']', L"COUNTER PRIMARY KEY", L"INTEGER", L"DOUBLE", L"MEMO", L"LONGBINARY"};
    return FileLibraryStatements(chapterColumns, quotaColumns, types);
}
