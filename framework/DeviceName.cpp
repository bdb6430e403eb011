/*
 * Looks through a path, one component at a time, for a name that Windows takes as a device. Each
 * component is cut to its stem, put in upper case and compared with the known names.
 */
#include "DeviceName.h"

#include <windows.h>

namespace {
// Superscript one, two and three count too, as Windows accepts them in port names.
bool IsDeviceDigit(wchar_t ch) { return (ch >= L'0' && ch <= L'9') || ch == L'\u00B9' || ch == L'\u00B2' || ch == L'\u00B3'; }

// The part of a component before its first dot, without the blanks and the
// colon that Windows drops as well ("COM1 .txt", "CON:").
std::wstring DeviceStem(const std::wstring& component) {
    // "COM1.tar.gz" gives "COM1"; without a dot the whole component is taken.
    std::wstring stem = component.substr(0, component.find(L'.'));
    while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':')) stem.pop_back();
    return stem;
}

bool NamesDevice(const std::wstring& component) {
    std::wstring stem = DeviceStem(component);
    for (wchar_t& ch : stem)
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" || stem == L"CONOUT$")
        return true;
    // COM1 matches, but COM10 does not, because its stem has five characters.
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) && IsDeviceDigit(stem[3]);
}
}  // namespace

std::wstring ReservedDeviceIn(const std::wstring& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) end = path.size();
        std::wstring component = path.substr(start, end - start);
        // Returned as written in the path: "lib/nul.txt" gives "nul.txt".
        if (NamesDevice(component)) return component;
        start = end + 1;
    }
    return std::wstring();
}

std::wstring ReservedDeviceIn(const CString& path) { return ReservedDeviceIn(path.ToUtf16()); }
