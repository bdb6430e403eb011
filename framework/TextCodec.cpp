#include "TextCodec.h"

#include <windows.h>

#include <atomic>

namespace {
const UINT kGbk = 936;

std::string Narrow(UINT codePage, const std::wstring& wide, BOOL* lossy) {
    if (wide.empty()) return std::string();
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int bytes = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, lossy);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, lossy);
    return out;
}
}  // namespace

std::string GbkFromWide(const std::wstring& wide) { return Narrow(kGbk, wide, nullptr); }

namespace {
// Whether one UTF-16 unit converts to GBK and back as itself: GBK is a
// stateless double-byte code, so a text fits when each of its units does. A
// half of a surrogate pair never fits (GBK has nothing beyond the BMP).
bool UnitFitsGbk(wchar_t unit) {
    BOOL lossy = FALSE;
    std::string gbk = Narrow(kGbk, std::wstring(1, unit), &lossy);
    return !lossy && WideFromGbk(gbk) == std::wstring(1, unit);
}

// Each unit is converted once, when first met; 0 unknown, 1 fits, 2 does not.
std::atomic<unsigned char> g_unitFits[65536];
}  // namespace

bool FitsGbk(const std::wstring& wide) {
    for (wchar_t unit : wide) {
        if (unit < 0x80) continue;  // ASCII: most codes, numbers and units
        unsigned char known = g_unitFits[unit].load(std::memory_order_relaxed);
        if (known == 0) {
            known = UnitFitsGbk(unit) ? 1 : 2;
            g_unitFits[unit].store(known, std::memory_order_relaxed);
        }
        if (known == 2) return false;
    }
    return true;
}

std::wstring WideFromGbk(const std::string& gbk) {
    if (gbk.empty()) return std::wstring();
    int units = MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), &wide[0], units);
    return wide;
}
