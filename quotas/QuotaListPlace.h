#pragma once
// Where the user is in the quota list, named by row keys so that it outlives
// a refill: the selected rows, the focused one and the one at the top of the
// view. Rows that have gone are left out; when the top row has gone, the view
// keeps its old top position.
#include <vector>

#include "../data/QuotaRows.h"
#include "DeListCtrl.h"

class CQuotaListPlace {
public:
    static CQuotaListPlace Capture(const CDeListCtrl& list, const CQuotaRows& rows);
    // On the list refilled with `rows`, without a selection.
    void Restore(const CDeListCtrl& list, const CQuotaRows& rows) const;

private:
    std::vector<long long> m_selected;  // ascending
    long long m_focused = 0;
    bool m_hasFocused = false;
    long long m_top = 0;
    int m_topIndex = -1;  // -1: an empty list
};
