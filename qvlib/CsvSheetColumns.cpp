/*
 * Guards texts on export and unguards them on import so that a round trip returns the same text:
 * 'a is written as ''a and read back as 'a.
 */
#include "CsvSheetColumns.h"

namespace sheet {
const wchar_t* const kHeaders[ColumnCount] = {L"章编码", L"章", L"节编码", L"节", L"子目编码", L"子目",
                                              L"定额编号", L"定额名称", L"定额单位", L"计算单位"};

std::wstring CellFromText(const std::wstring& text) {
    if (!text.empty() && std::wstring(L"=+-@'\t\r").find(text[0]) != std::wstring::npos) return L"'" + text;
    return text;
}

std::wstring TextFromCell(const std::wstring& cell) { return !cell.empty() && cell[0] == L'\'' ? cell.substr(1) : cell; }
}  // namespace sheet
