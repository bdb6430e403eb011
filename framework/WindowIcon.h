#pragma once
// A window's own icon from an icon resource: the big one for Alt+Tab and the
// taskbar, the small one for the caption, each drawn from the resource's
// image of the system's size for it. The icons belong to this object and are
// destroyed with it, so it must outlive the window's use of them.
#include <windows.h>

class CWindowIcon {
public:
    CWindowIcon() = default;
    ~CWindowIcon();
    CWindowIcon(const CWindowIcon&) = delete;
    CWindowIcon& operator=(const CWindowIcon&) = delete;

    // Loads the icon resource `id` of `resources` and gives it to the window
    // (WM_SETICON, big and small); false when the resource is missing.
    bool Set(HWND window, HINSTANCE resources, UINT id);

private:
    void Destroy();

    HICON m_hBig = nullptr;
    HICON m_hSmall = nullptr;
};
