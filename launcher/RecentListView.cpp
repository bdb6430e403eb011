/*
 * Fills a list control with library paths and answers its drawing and tip notifications. Show
 * keeps each path and whether its file was missing in two arrays indexed by row, and SelectedPath,
 * CustomDraw and InfoTip look things up there by row number. The rows must therefore stay in the
 * order Show gave them, and a row's greying is as old as the last Show. InitColumns has to run
 * before Show, so that the cells have columns to appear in.
 */
#include "RecentListView.h"

#include <algorithm>

#include "LauncherText.h"
#include "LibraryLocation.h"
#include "resource.h"

namespace {
// Sends the wide message itself, so the heading does not pass through the ANSI code page. The
// const_cast is sound because the control only reads the text when inserting.
void InsertColumnW(HWND list, int column, const std::wstring& heading, int width) {
    LVCOLUMNW definition = {};
    definition.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    definition.pszText = const_cast<wchar_t*>(heading.c_str());
    definition.cx = width;
    definition.iSubItem = column;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&definition));
}

void SetCell(HWND list, int row, int column, const std::wstring& text) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    // Column 0 creates the row and the others can only fill in a row that exists, so a row's cells
    // must be set starting from column 0.
    if (column == 0) ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    else ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
}  // namespace

void CRecentListView::InitColumns() const {
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    RECT client = {};
    GetClientRect(&client);
    // Leaves room for the vertical scroll bar, so that its appearance does not call up a
    // horizontal one. A client width of 517 with a bar of 17 leaves 500, shared as 150, 250 and
    // 100.
    int width = client.right - client.left - ::GetSystemMetrics(SM_CXVSCROLL);
    InsertColumnW(m_hWnd, 0, LauncherText(IDS_COLUMN_NAME), width * 3 / 10);
    InsertColumnW(m_hWnd, 1, LauncherText(IDS_COLUMN_PATH), width * 5 / 10);
    InsertColumnW(m_hWnd, 2, LauncherText(IDS_COLUMN_STATE), width * 2 / 10);
}

void CRecentListView::Show(const std::vector<std::wstring>& paths) {
    DeleteAllItems();
    m_paths = paths;
    m_gone.assign(paths.size(), false);
    for (size_t i = 0; i < paths.size(); ++i) {
        int row = static_cast<int>(i);
        // The call also fails for a drive or share that cannot be reached, so such a file is shown
        // as gone too.
        m_gone[i] = ::GetFileAttributesW(paths[i].c_str()) == INVALID_FILE_ATTRIBUTES;
        SetCell(m_hWnd, row, 0, CLibraryLocation::Of(paths[i]).Name());
        SetCell(m_hWnd, row, 1, FolderOf(paths[i]));
        SetCell(m_hWnd, row, 2, m_gone[i] ? LauncherText(IDS_FILE_GONE_STATE) : std::wstring());
    }
    if (!paths.empty()) {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Selects the first row, the item number being the message's zero WPARAM, so SelectedPath
        // has an answer straight after a refill.
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }
}

std::wstring CRecentListView::SelectedPath() const {
    int row = GetFirstSelectedItem();
    return row >= 0 && static_cast<size_t>(row) < m_paths.size() ? m_paths[static_cast<size_t>(row)] : std::wstring();
}

LRESULT CRecentListView::CustomDraw(NMLVCUSTOMDRAW* draw) const {
    switch (draw->nmcd.dwDrawStage) {
    // Without this reply the control sends no per-item stage, and no row would be greyed.
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        size_t row = static_cast<size_t>(draw->nmcd.dwItemSpec);
        if (row < m_gone.size() && m_gone[row]) draw->clrText = ::GetSysColor(COLOR_GRAYTEXT);
        return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
    }
}

void CRecentListView::InfoTip(NMLVGETINFOTIPW* tip) const {
    if (!tip->pszText || tip->cchTextMax <= 0 || tip->iItem < 0 || static_cast<size_t>(tip->iItem) >= m_paths.size()) return;
    const std::wstring& path = m_paths[static_cast<size_t>(tip->iItem)];
    // cchTextMax counts the terminator: a buffer of 260 takes at most 259 characters.
    // wstring::copy writes no terminator, so it is added below.
    size_t length = std::min(path.size(), static_cast<size_t>(tip->cchTextMax - 1));
    path.copy(tip->pszText, length);
    tip->pszText[length] = L'\0';
}
