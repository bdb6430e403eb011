#pragma once
// The four texts of a [ysdek] query as the module reads them, found once by
// name, and the one rule for which rows it can show: a NULL in the row key
// (the first column) or in any of the four texts leaves a row out.
#include <string_view>

#include "DeDatabase.h"
#include "QuotaRow.h"
#include "Recordset.h"

class CQuotaColumns {
public:
    // False, with the reason noted in the session, when the query lacks one.
    bool Locate(const CRecordset& rows, CDeDatabase& database);
    // The current row's key and texts as stored (valid until the next row);
    // false when the row is left out.
    bool ReadComplete(const CRecordset& rows, long long& key, std::wstring_view (&fields)[QuotaRow::FieldCount]);

private:
    int m_columns[QuotaRow::FieldCount] = {-1, -1, -1, -1};
    CRecordset::Digits m_digits[QuotaRow::FieldCount + 1];
};
