#pragma once
// The field syntax of the readable text: plain, "quoted with \ escapes", or \N.
#include <string>

#include "../data/TableData.h"

namespace seedtext {
// A text value as a field; `extraSpecial` lists characters that force quotes in this place.
std::wstring EncodeText(const std::wstring& text, const wchar_t* extraSpecial, bool alwaysQuote = false);
std::wstring EncodeValue(const CellValue& value, const wchar_t* extraSpecial);
// Decodes a trimmed field; false (with a reason) for a broken quoted form.
bool DecodeField(const std::wstring& field, CellValue& value, std::wstring& error);
// Splits at '|' outside quotes.
std::vector<std::wstring> SplitFields(const std::wstring& text);
std::wstring Trim(const std::wstring& text);
}  // namespace seedtext
