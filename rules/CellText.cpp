/*
 * Gives a stored value as text and tells whether a cell holds nothing; a blob with bytes has empty
 * text yet is not empty.
 */
#include "CellText.h"

#include <cmath>
#include <cstdio>

std::wstring CellText(const CellValue& value) {
    wchar_t buffer[64];
    switch (value.kind) {
    case CellValue::Text: return value.text;
    case CellValue::Integer: swprintf(buffer, 64, L"%lld", value.integer); return buffer;
    case CellValue::Real:
        // 12.0 gives 12 and 0.25 stays 0.25. From 1e15 on, whole numbers also take %.15g, which
        // writes an exponent.
        if (std::floor(value.real) == value.real && std::fabs(value.real) < 1e15) swprintf(buffer, 64, L"%.0f", value.real);
        else swprintf(buffer, 64, L"%.15g", value.real);
        return buffer;
    default: return std::wstring();
    }
}

bool CellIsEmpty(const CellValue& value) {
    return value.IsNull() || (value.kind == CellValue::Text && value.text.empty()) ||
           (value.kind == CellValue::Blob && value.blob.empty());
}
