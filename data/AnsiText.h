#pragma once
// Turns the UTF-16 text the database returns into text of the ANSI code
// page, telling whether the code page lacked a character: the result of
// CString::FromUtf16(text, length, lossy), made for reading many rows. ASCII
// text is copied as it is (the code page holds it unchanged); other text is
// converted once and back once into a buffer kept between calls.
#include <string>

#include "../framework/CString.h"

class CAnsiText {
public:
    CString Convert(const std::wstring& wide, bool& lossy);
    // Whether the text converts and back unchanged, with no text kept.
    bool Fits(const std::wstring& wide);

private:
    std::wstring m_back;  // the round trip of the latest text
    std::string m_narrow;
};
