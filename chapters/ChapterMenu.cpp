// The chapter tree's context menu.
#include "../entry/DeDialog.h"
#include "../framework/App.h"
#include "../res/resource.h"
#include "ChapterCode.h"

// A right-click on an item's icon or label selects the item and offers the
// four chapter commands; a sub-section gets no sub-chapter.
void CDeDialog::OnNMRclickTree(NMHDR*, LRESULT* result) {
    *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(AfxGetResourceHandle(), IDR_TREE_MENU)) return;
    HMENU popup = menu.GetSubMenu(0);

    POINT point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    if (!item || !(flags & TVHT_ONITEM)) return;
    m_tree.SelectItem(item);

    ::GetCursorPos(&point);
    if (CodeLevelByContent(ChapterCodeOf(item)) == kSubSectionLevel)
        ::EnableMenuItem(popup, ID_ADD_SUBCHAPTER, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    ::TrackPopupMenu(popup, 0, point.x, point.y, 0, m_hWnd, nullptr);
}
