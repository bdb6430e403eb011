#pragma once
// The text of a sheet file: UTF-8 with or without a byte-order mark, or GBK
// without one (what Excel on a Chinese Windows saves as "CSV"). Bytes that are
// valid UTF-8 are read as UTF-8, anything else as GBK.
#include <string>

struct SheetText {
    std::wstring text;
    const wchar_t* encoding;  // "UTF-8" or "GBK"
};

SheetText DecodeSheetBytes(const std::string& bytes);
