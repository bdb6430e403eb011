#pragma once
// A stored value as the window reads it: text as it is, numbers as decimal
// text (whole reals without a fraction), NULL and blobs as empty text.
#include <string>

#include "../data/TableData.h"

std::wstring CellText(const CellValue& value);
// NULL, or text of length zero.
bool CellIsEmpty(const CellValue& value);
