/*
 * Carries selection, focus and scroll position across a refill by translating list indexes into
 * row keys and back. Capture has to run while the control and the rows still match, since it looks
 * up each index in those rows. Restore then walks the new rows once, marks those whose keys were
 * kept, and scrolls last.
 */
#include "QuotaListPlace.h"

#include <algorithm>

namespace {
void SetState(const CDeListCtrl& list, int index, UINT state) {
    LVITEMA item = {};
    item.stateMask = state;
    item.state = state;
    list.SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool Holds(const CQuotaRows& rows, int index) { return index >= 0 && static_cast<size_t>(index) < rows.size(); }
}  // namespace

CQuotaListPlace CQuotaListPlace::Capture(const CDeListCtrl& list, const CQuotaRows& rows) {
    CQuotaListPlace place;
    for (int index = list.GetFirstSelectedItem(); Holds(rows, index); index = list.GetNextItem(index, LVNI_SELECTED))
        place.m_selected.push_back(rows.Key(static_cast<size_t>(index)));
    // Sorted because Restore looks keys up by binary search.
    std::sort(place.m_selected.begin(), place.m_selected.end());
    int focused = list.GetNextItem(-1, LVNI_FOCUSED);
    if (Holds(rows, focused)) {
        place.m_hasFocused = true;
        place.m_focused = rows.Key(static_cast<size_t>(focused));
    }
    int top = static_cast<int>(list.SendMessage(LVM_GETTOPINDEX));
    // An empty list still reports a top index, which Holds refuses, so m_topIndex stays -1.
    if (Holds(rows, top)) {
        place.m_topIndex = top;
        place.m_top = rows.Key(static_cast<size_t>(top));
    }
    return place;
}

void CQuotaListPlace::Restore(const CDeListCtrl& list, const CQuotaRows& rows) const {
    // The old index serves as fallback and is replaced below when the top row's key is found.
    int top = m_topIndex;
    for (size_t row = 0; row < rows.size(); ++row) {
        long long key = rows.Key(row);
        int index = static_cast<int>(row);
        if (std::binary_search(m_selected.begin(), m_selected.end(), key)) SetState(list, index, LVIS_SELECTED);
        if (m_hasFocused && key == m_focused) {
            SetState(list, index, LVIS_FOCUSED);
            list.SendMessage(LVM_SETSELECTIONMARK, 0, index);
        }
        if (m_topIndex >= 0 && key == m_top) top = index;
    }
    if (top < 0 || rows.empty()) return;
    RECT first = {};
    first.left = LVIR_BOUNDS;
    if (!list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first))) return;
    // From wherever the refill left it; the report view scrolls by whole
    // rows, given in pixels.
    int now = static_cast<int>(list.SendMessage(LVM_GETTOPINDEX));
    // With the wanted top at 12, the present top at 4 and rows 18 pixels high, this scrolls by 8 *
    // 18 = 144 pixels; a negative product scrolls up.
    list.SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>(top - now) * (first.bottom - first.top));
}
