#pragma once
// The recent libraries as a list: name, folder, and a state column that says
// when the file has gone; such rows are drawn greyed. A row's tip is its
// whole path.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "../framework/Controls.h"

class CRecentListView : public CListCtrl {
public:
    void InitColumns() const;
    // Refills the list; each path's file is looked for now.
    void Show(const std::vector<std::wstring>& paths);
    // The path of the selected row; empty when none is selected.
    std::wstring SelectedPath() const;
    // Colours the rows of files that have gone (NM_CUSTOMDRAW).
    LRESULT CustomDraw(NMLVCUSTOMDRAW* draw) const;
    // A row's tip is its library's whole path, which the 位置 column shows
    // only in part (LVN_GETINFOTIPW).
    void InfoTip(NMLVGETINFOTIPW* tip) const;

private:
    std::vector<std::wstring> m_paths;
    std::vector<bool> m_gone;
};
