/*
 * Loads an icon resource at the system's big and small sizes, hands both to a window and keeps the
 * handles to destroy later.
 */
#include "WindowIcon.h"

namespace {
// Loaded without LR_SHARED, so the caller owns the icon and must destroy it.
HICON LoadSized(HINSTANCE resources, UINT id, int widthMetric, int heightMetric) {
    return static_cast<HICON>(::LoadImageW(resources, MAKEINTRESOURCEW(id), IMAGE_ICON, ::GetSystemMetrics(widthMetric),
                                           ::GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}
}  // namespace

CWindowIcon::~CWindowIcon() { Destroy(); }

void CWindowIcon::Destroy() {
    if (m_hBig) ::DestroyIcon(m_hBig);
    if (m_hSmall) ::DestroyIcon(m_hSmall);
    m_hBig = m_hSmall = nullptr;
}

bool CWindowIcon::Set(HWND window, HINSTANCE resources, UINT id) {
    HICON big = LoadSized(resources, id, SM_CXICON, SM_CYICON);
    HICON small = LoadSized(resources, id, SM_CXSMICON, SM_CYSMICON);
    // Both sizes or neither: when one fails to load, the other is freed and the window keeps its
    // earlier icons.
    if (!big || !small) {
        if (big) ::DestroyIcon(big);
        if (small) ::DestroyIcon(small);
        return false;
    }
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // Must follow the WM_SETICON calls, or the window would still hold icons already destroyed.
    Destroy();  // icons an earlier call gave the window, replaced now
    m_hBig = big;
    m_hSmall = small;
    return true;
}
