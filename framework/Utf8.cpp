/*
 * Each conversion calls the API twice, first to measure and then to fill a string of that size.
 * Lengths are passed explicitly, so embedded NULs are kept and no terminator is counted.
 */
#include "Utf8.h"

#include <windows.h>

std::string Utf8FromWide(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

bool WideFromUtf8(const std::string& utf8, std::wstring& wide) {
    wide.clear();
    // The API fails on a zero length, so empty text is answered first and counts as valid.
    if (utf8.empty()) return true;
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (units <= 0) return false;
    wide.resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
    return true;
}

std::wstring WideFromUtf8(const std::string& utf8) {
    std::wstring wide;
    // The result is dropped: invalid UTF-8 gives an empty string, the same as empty input.
    WideFromUtf8(utf8, wide);
    return wide;
}
