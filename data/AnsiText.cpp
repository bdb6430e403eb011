#include "AnsiText.h"

#include <windows.h>

#include <cstring>

namespace {
bool IsAscii(const std::wstring& text) {
    for (wchar_t unit : text)
        if (unit >= 0x80) return false;
    return true;
}
}  // namespace

CString CAnsiText::Convert(const std::wstring& wide, bool& lossy) {
    lossy = false;
    CString text;
    const int length = static_cast<int>(wide.size());
    if (length == 0) return text;
    if (IsAscii(wide)) {
        char* buffer = text.GetBuffer(length);
        for (int i = 0; i < length; ++i) buffer[i] = static_cast<char>(wide[static_cast<size_t>(i)]);
        text.ReleaseBuffer(length);
        return text;
    }
    text = CString::FromUtf16(wide.c_str(), length);
    // Back again: the text came through whole only when exactly the same
    // units return (a buffer of `length` units is then just enough).
    m_back.resize(static_cast<size_t>(length));
    int units = text.IsEmpty() ? 0 : MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), &m_back[0], length);
    lossy = units != length || memcmp(m_back.data(), wide.data(), static_cast<size_t>(length) * sizeof(wchar_t)) != 0;
    return text;
}

bool CAnsiText::Fits(const std::wstring& wide) {
    const int length = static_cast<int>(wide.size());
    if (IsAscii(wide)) return true;
    m_narrow.resize(static_cast<size_t>(length) * 2);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &m_narrow[0], static_cast<int>(m_narrow.size()), nullptr, nullptr);
    m_back.resize(static_cast<size_t>(length));
    int units = bytes > 0 ? MultiByteToWideChar(CP_ACP, 0, m_narrow.data(), bytes, &m_back[0], length) : 0;
    return units == length && memcmp(m_back.data(), wide.data(), static_cast<size_t>(length) * sizeof(wchar_t)) == 0;
}
