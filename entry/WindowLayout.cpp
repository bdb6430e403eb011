/*
 * Keeps a dialog's controls in place as its client area changes size. A capture records each
 * descendant's rectangle and the client size at that moment; every later layout adds the
 * difference from that size to the recorded rectangles. Since the records are not altered by a
 * layout, rounding or clamping at a tiny size leaves no trace when the window grows again. The
 * capture has to come first, while the controls stand where the dialog template put them.
 */
#include "WindowLayout.h"

#include "../res/resource.h"

namespace {
int AtLeastOne(int value) { return value < 1 ? 1 : value; }

BOOL CALLBACK CaptureChild(HWND child, LPARAM lParam) {
    auto& found = *reinterpret_cast<std::vector<HWND>*>(lParam);
    found.push_back(child);
    return TRUE;
}

int Height(const RECT& rect) { return rect.bottom - rect.top; }
int Width(const RECT& rect) { return rect.right - rect.left; }
}  // namespace

void CWindowLayout::Capture(HWND dialog) {
    // Every descendant, the list's header among them, as the layout visits them.
    std::vector<HWND> children;
    ::EnumChildWindows(dialog, &CaptureChild, reinterpret_cast<LPARAM>(&children));
    // A second capture replaces the first instead of adding every control twice.
    m_controls.clear();
    for (HWND child : children) {
        // The rectangle is read in screen coordinates, then mapped to the parent's client area,
        // which is what MoveWindow expects for a child.
        Placed placed = {child, ::GetParent(child), ::GetDlgCtrlID(child), {}};
        ::GetWindowRect(child, &placed.rect);
        ::MapWindowPoints(nullptr, placed.parent, reinterpret_cast<POINT*>(&placed.rect), 2);
        m_controls.push_back(placed);
    }
    RECT client = {};
    ::GetClientRect(dialog, &client);
    m_nWidth = Width(client);
    m_nHeight = Height(client);
    m_bCaptured = true;
}

void CWindowLayout::Apply(HWND dialog, int cx, int cy) const {
    // Size messages can arrive while the dialog is still being created, before there is anything
    // to work from.
    if (!m_bCaptured) return;
    // Captured at 800 x 600 and now 900 x 650, dx is 100 and dy 50; a smaller window makes them
    // negative, and AtLeastOne then keeps stretched controls from reaching zero or negative size.
    const int dx = cx - m_nWidth, dy = cy - m_nHeight;
    for (const Placed& placed : m_controls) {
        RECT rect = placed.rect;
        bool move = true;
        switch (placed.id) {
        case IDC_CHAPTER_TREE:
        case IDC_CHAPTER_GROUP:
            rect.bottom += dy;
            break;
        case IDC_QUOTA_LIST:
        case IDC_QUOTA_GROUP:
            rect.right += dx;
            rect.bottom += dy;
            break;
        case IDC_FIND_TEXT:
            rect.right += dx;
            break;
        case IDC_FIND_STATUS:
        case IDC_READ_ONLY:
            ::OffsetRect(&rect, dx, 0);
            break;
        case IDC_ADD_QUOTA:
        case IDC_SIZE_GRIP:
        case IDC_COPY_QUOTA:
        case IDC_DELETE_QUOTA:
        case IDC_MODIFY_QUOTA:
            ::OffsetRect(&rect, dx, dy);
            break;
        default:
            move = false;
            break;
        }
        // Only controls of the dialog itself count; a control's own children
        // (the list's header) follow their parent.
        if (move && placed.parent == dialog)
            ::MoveWindow(placed.control, rect.left, rect.top, AtLeastOne(Width(rect)), AtLeastOne(Height(rect)), FALSE);
        ::InvalidateRect(placed.parent, nullptr, TRUE);
    }
}

SIZE CWindowLayout::MinimumSize(HWND dialog) {
    RECT group = {}, button = {};
    ::GetWindowRect(::GetDlgItem(dialog, IDC_CHAPTER_GROUP), &group);
    ::GetWindowRect(::GetDlgItem(dialog, IDC_ADD_QUOTA), &button);
    // The layout changes neither this box's width nor this button's height, so the result stays
    // the same after resizing.
    return SIZE{Width(group) + 100, Height(button) + 200};
}
