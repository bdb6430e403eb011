// How the quota library window follows a change of its size.
#include "../res/resource.h"
#include "DeDialog.h"

namespace {
struct LayoutShift {
    int dx;
    int dy;
};

int AtLeastOne(int value) { return value < 1 ? 1 : value; }

BOOL CALLBACK MoveChild(HWND child, LPARAM lParam) {
    const LayoutShift& shift = *reinterpret_cast<const LayoutShift*>(lParam);
    HWND parent = ::GetParent(child);
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    int x = rect.left, y = rect.top;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    bool move = true;
    switch (::GetDlgCtrlID(child)) {
    case IDC_CHAPTER_TREE:
    case IDC_CHAPTER_GROUP:
        height += shift.dy;
        break;
    case IDC_QUOTA_LIST:
    case IDC_QUOTA_GROUP:
        width += shift.dx;
        height += shift.dy;
        break;
    case IDC_ADD_QUOTA:
    case IDC_SIZE_GRIP:
    case IDC_COPY_QUOTA:
    case IDC_DELETE_QUOTA:
    case IDC_MODIFY_QUOTA:
        x += shift.dx;
        y += shift.dy;
        break;
    default:
        move = false;
        break;
    }
    if (move) ::MoveWindow(child, x, y, AtLeastOne(width), AtLeastOne(height), FALSE);
    ::InvalidateRect(parent, nullptr, TRUE);
    return TRUE;
}
}  // namespace

void CDeDialog::OnSize(UINT type, int cx, int cy) {
    // The client size the window had just before it was last minimised, for
    // every window of the process.
    static int s_nWidthBeforeMinimize = 0;
    static int s_nHeightBeforeMinimize = 0;

    DefWindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
    if (type == SIZE_MINIMIZED) {
        s_nWidthBeforeMinimize = m_nWidth;
        s_nHeightBeforeMinimize = m_nHeight;
    }
    bool comesFromMinimized = m_nWidth == 0 && m_nHeight == 0;
    int dx = cx - m_nWidth;
    int dy = cy - m_nHeight;
    m_nWidth = cx;
    m_nHeight = cy;
    if (m_bFirstSize) {
        m_bFirstSize = false;  // sent while the window is created
        return;
    }
    if (type == SIZE_MINIMIZED) {
        // nothing to lay out
    } else if (comesFromMinimized) {
        // A restore finds the controls where they were; a maximise needs the
        // difference to the size before minimising.
        if (type == SIZE_MAXIMIZED) LayOutChildren(cx - s_nWidthBeforeMinimize, cy - s_nHeightBeforeMinimize);
    } else {
        KeepMinimumSize(cx, cy);
        LayOutChildren(dx, dy);
    }
    ShowSizeGrip(type);
}

void CDeDialog::KeepMinimumSize(int& cx, int& cy) {
    RECT group = {}, button = {};
    ::GetWindowRect(GetDlgItem(IDC_CHAPTER_GROUP), &group);
    ::GetWindowRect(GetDlgItem(IDC_ADD_QUOTA), &button);
    int minWidth = group.right - group.left + 100;
    int minHeight = button.bottom - button.top + 200;
    if (cx < minWidth) cx = minWidth;
    if (cy < minHeight) cy = minHeight;
    RECT window = {};
    GetWindowRect(&window);
    if (window.right - window.left < cx) window.right = window.left + cx;
    if (window.bottom - window.top < cy) window.bottom = window.top + cy;
    MoveWindow(window, TRUE);
}

void CDeDialog::LayOutChildren(int dx, int dy) {
    LayoutShift shift = {dx, dy};
    ::EnumChildWindows(m_hWnd, &MoveChild, reinterpret_cast<LPARAM>(&shift));
}

void CDeDialog::ShowSizeGrip(UINT type) {
    if (HWND grip = GetDlgItem(IDC_SIZE_GRIP)) ::ShowWindow(grip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
}
