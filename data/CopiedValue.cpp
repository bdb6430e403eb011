/*
 * Turns a column into a bindable value by its stored type: integers and NULL keep their kind,
 * everything else becomes wide text.
 */
#include "CopiedValue.h"

#include <string>

CSqlValue CopiedValue(const CDbStatement& row, int column) {
    switch (row.ColumnType(column)) {
    case DbValueType::Integer: return CSqlValue(row.ColumnInteger(column));
    case DbValueType::Null: return CSqlValue::NullValue();
    // std::to_wstring writes six decimals: 2.5 becomes 2.500000.
    case DbValueType::Real: return CSqlValue(std::wstring_view(std::to_wstring(row.ColumnReal(column))));
    case DbValueType::Blob: {
        std::string_view bytes = row.ColumnBlob(column);
        return CSqlValue(std::wstring_view(std::wstring(bytes.begin(), bytes.end())));
    }
    default: return CSqlValue(row.ColumnText(column));
    }
}
