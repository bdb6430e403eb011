#include "CsvSheetColumns.h"

namespace sheet {
const wchar_t* const kHeaders[ColumnCount] = {L"章编码", L"章", L"节编码", L"节", L"子目编码", L"子目",
                                              L"定额编号", L"定额名称", L"定额单位", L"计算单位"};
}  // namespace sheet
