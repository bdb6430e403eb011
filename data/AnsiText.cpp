/*
 * Tests for ASCII first and copies such text directly; other text goes through the code page, and
 * is compared with its round trip where loss matters. The two buffers are reused between calls, so
 * one object must not serve two threads at once.
 */
#include "AnsiText.h"

#include <windows.h>

#include <cstring>

namespace {
bool IsAscii(std::wstring_view text) {
    for (wchar_t unit : text)
        if (unit >= 0x80) return false;
    return true;
}

// The code page holds ASCII unchanged: copied unit by unit.
CString AsciiText(std::wstring_view wide) {
    CString text;
    const int length = static_cast<int>(wide.size());
    if (length == 0) return text;
    char* buffer = text.GetBuffer(length);
    for (int i = 0; i < length; ++i) buffer[i] = static_cast<char>(wide[static_cast<size_t>(i)]);
    text.ReleaseBuffer(length);
    return text;
}
}  // namespace

CString CAnsiText::Convert(std::wstring_view wide) {
    return IsAscii(wide) ? AsciiText(wide) : CString::FromUtf16(wide.data(), static_cast<int>(wide.size()));
}

CString CAnsiText::Convert(std::wstring_view wide, bool& lossy) {
    lossy = false;
    if (IsAscii(wide)) return AsciiText(wide);
    const int length = static_cast<int>(wide.size());
    CString text = CString::FromUtf16(wide.data(), length);
    // Back again: the text came through whole only when exactly the same
    // units return (a buffer of `length` units is then just enough).
    m_back.resize(static_cast<size_t>(length));
    int units = text.IsEmpty() ? 0 : MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), &m_back[0], length);
    // The count is compared first, so memcmp runs only over equal lengths; a character replaced by
    // '?' returns as '?' and differs.
    lossy = units != length || memcmp(m_back.data(), wide.data(), static_cast<size_t>(length) * sizeof(wchar_t)) != 0;
    return text;
}

bool CAnsiText::Fits(std::wstring_view wide) {
    const int length = static_cast<int>(wide.size());
    if (IsAscii(wide)) return true;
    // Two bytes per UTF-16 unit are enough for a double-byte code page: 3 units get 6 bytes. A
    // conversion that does not fit yields 0 and so the answer false.
    m_narrow.resize(static_cast<size_t>(length) * 2);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &m_narrow[0], static_cast<int>(m_narrow.size()), nullptr, nullptr);
    m_back.resize(static_cast<size_t>(length));
    int units = bytes > 0 ? MultiByteToWideChar(CP_ACP, 0, m_narrow.data(), bytes, &m_back[0], length) : 0;
    return units == length && memcmp(m_back.data(), wide.data(), static_cast<size_t>(length) * sizeof(wchar_t)) == 0;
}
