// The quota library window carries the module's own icon: the big and the
// small one given with WM_SETICON are drawn from the module's icon resource
// at the system's sizes, not the system's default application icon.
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

namespace {
const int kModuleIcon = 3030;

// A default value, 0 by 0 with no bytes, stands for an icon that could not be read. Two such
// values compare equal, so the test checks a size before it relies on a comparison.
struct IconPixels {
    int width = 0, height = 0;
    std::vector<BYTE> colour;  // 32-bit top-down rows
    bool operator==(const IconPixels& other) const {
        return width == other.width && height == other.height && colour == other.colour;
    }
};

// Copies the pixels out and leaves the icon with its owner. A null handle or a failed query gives
// the empty value.
IconPixels PixelsOf(HICON icon) {
    IconPixels pixels;
    ICONINFO info = {};
    if (!icon || !::GetIconInfo(icon, &info)) return pixels;
    BITMAP bitmap = {};
    // A black-and-white icon has no colour bitmap, only a mask, and so stays at 0 by 0.
    if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        pixels.width = bitmap.bmWidth;
        pixels.height = bitmap.bmHeight;
        BITMAPINFO format = {};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        // A negative height asks for rows from the top down. At 32 bits a pixel the rows need no
        // padding, so a 32 by 32 icon fills exactly 32 * 32 * 4 = 4096 bytes.
        format.bmiHeader.biHeight = -bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        pixels.colour.resize(static_cast<size_t>(bitmap.bmWidth) * static_cast<size_t>(bitmap.bmHeight) * 4);
        HDC screen = ::GetDC(nullptr);
        ::GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), pixels.colour.data(), &format, DIB_RGB_COLORS);
        ::ReleaseDC(nullptr, screen);
    }
    // GetIconInfo makes new bitmaps that belong to the caller; without these two calls each
    // measured icon would leak them.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return pixels;
}

// An icon resource drawn at a system size; a null module: the system's own icons.
IconPixels ResourcePixels(HMODULE module, WORD id, int widthMetric, int heightMetric) {
    // Icons of the system are loaded shared and must not be destroyed, so this flag also decides
    // about DestroyIcon below.
    UINT shared = module ? 0 : LR_SHARED;
    HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                                 ::GetSystemMetrics(heightMetric), shared));
    IconPixels pixels = PixelsOf(icon);
    if (icon && !shared) ::DestroyIcon(icon);
    return pixels;
}

const WORD kSystemApplicationIcon = 32512;  // IDI_APPLICATION
}  // namespace

TEST(WindowIcon, TheWindowCarriesTheModulesOwnIconBigAndSmall) {
    Library library({{"1.0.0", "第一章"}});
    IconPixels big, small;
    bool bigSet = false, smallSet = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        // The handles are only borrowed from the window. Their pixels are copied before the window
        // is closed, and the comparisons afterwards work on the copies.
        HICON bigIcon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0));
        HICON smallIcon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
        bigSet = bigIcon != nullptr;
        smallSet = smallIcon != nullptr;
        big = PixelsOf(bigIcon);
        small = PixelsOf(smallIcon);
        r.Close(window);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    ASSERT_TRUE(bigSet);
    ASSERT_TRUE(smallSet);
    // This finds the module only if it is already loaded in this process, and takes no reference,
    // so there is nothing to free.
    HMODULE module = ::GetModuleHandleA("Quarnvale.dll");
    ASSERT_NE(module, nullptr);
    IconPixels ownBig = ResourcePixels(module, kModuleIcon, SM_CXICON, SM_CYICON);
    IconPixels ownSmall = ResourcePixels(module, kModuleIcon, SM_CXSMICON, SM_CYSMICON);
    // Without a real size here, two icons that both failed to load would count as equal further
    // down.
    ASSERT_EQ(ownBig.width, ::GetSystemMetrics(SM_CXICON));
    ASSERT_EQ(ownSmall.width, ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_TRUE(big == ownBig) << "big icon " << big.width << "x" << big.height;
    EXPECT_TRUE(small == ownSmall) << "small icon " << small.width << "x" << small.height;
    // The system icon must have loaded too, or the two checks for a difference would pass against
    // an empty value.
    ASSERT_GT(ResourcePixels(nullptr, kSystemApplicationIcon, SM_CXICON, SM_CYICON).width, 0);
    EXPECT_FALSE(big == ResourcePixels(nullptr, kSystemApplicationIcon, SM_CXICON, SM_CYICON));
    EXPECT_FALSE(small == ResourcePixels(nullptr, kSystemApplicationIcon, SM_CXSMICON, SM_CYSMICON));
}
