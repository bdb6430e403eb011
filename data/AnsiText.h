#pragma once
// Turns the UTF-16 text the database returns into text of the ANSI code
// page, telling whether the code page lacked a character: the result of
// CString::FromUtf16(text, length, lossy), made for reading many rows. ASCII
// text is copied as it is (the code page holds it unchanged); other text is
// converted once and back once into a buffer kept between calls.
#include <string>
#include <string_view>

#include "../framework/CString.h"

class CAnsiText {
public:
    CString Convert(std::wstring_view wide, bool& lossy);
    // The same, when whether it was lossy does not matter (no way back).
    CString Convert(std::wstring_view wide);
    // Whether the text converts and back unchanged, with no text kept.
    bool Fits(std::wstring_view wide);

private:
    std::wstring m_back;  // the round trip of the latest text
    std::string m_narrow;
};
