/*
 * Decodes sheet bytes by trying a byte-order mark, then strict UTF-8, then GBK last because its
 * conversion reports no failure.
 */
#include "SheetText.h"

#include "../framework/TextCodec.h"

SheetText DecodeSheetBytes(const std::string& bytes) {
    SheetText sheet{std::wstring(), L"UTF-8"};
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        sheet.text = WideFromUtf8(bytes.substr(3));
        return sheet;
    }
    if (WideFromUtf8(bytes, sheet.text)) return sheet;
    sheet.text = WideFromGbk(bytes);
    sheet.encoding = L"GBK";
    return sheet;
}
