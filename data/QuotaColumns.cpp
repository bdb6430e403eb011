/*
 * Maps the columns of an open query to quota fields, then copies nothing while reading rows: the
 * views point into the recordset or into this object's digit buffers. Locate must succeed first,
 * since the initial -1 positions make ReadComplete reject the row.
 */
#include "QuotaColumns.h"

#include "LibrarySchema.h"

bool CQuotaColumns::Locate(const CRecordset& rows, CDeDatabase& database) {
    const char* names[QuotaRow::FieldCount] = {schema::kQuotaNumber, schema::kQuotaName, schema::kQuotaUnit, schema::kUnitCode};
    for (int f = 0; f < QuotaRow::FieldCount; ++f) {
        m_columns[f] = rows.ColumnIndex(names[f]);
        if (m_columns[f] < 0) {
            database.NoteError("the quota table lacks a column");
            return false;
        }
    }
    return true;
}

bool CQuotaColumns::ReadComplete(const CRecordset& rows, long long& key, std::wstring_view (&fields)[QuotaRow::FieldCount]) {
    bool isNull = false;
    // The key read once: an integer as the engines store it, else as text.
    if (!rows.GetInteger(0, key)) {
        std::wstring_view keyText;
        // GetKey gives 0 for a NULL, so the NULL is caught here first.
        if (!rows.GetTextView(0, keyText, isNull, m_digits[QuotaRow::FieldCount]) || isNull) return false;
        key = rows.GetKey(0);
    }
    for (int f = 0; f < QuotaRow::FieldCount; ++f)
        if (!rows.GetTextView(m_columns[f], fields[f], isNull, m_digits[f]) || isNull) return false;
    return true;
}
