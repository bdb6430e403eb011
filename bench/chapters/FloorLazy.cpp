/*
 * Builds, fills and shows the window of the lazy floor. OpenLazyFloorWindow creates the window
 * with its tree, adds the other controls, reads the rows and inserts only those without a parent;
 * the window is shown last, so the filling happens while it is hidden. Each item carries the index
 * of its row as item data, so the rows must keep their positions for that link to hold.
 */
#include "FloorLazy.h"

#include <algorithm>
#include <string>

#include "../../data/NaturalCompare.h"

void AddFloorControls(HWND window) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    // LVS_OWNERDATA makes the list virtual: it stores no row text, and with no item count set it
    // stays empty.
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                                250, 30, 620, 560, window, nullptr, nullptr, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const wchar_t* headers[] = {L"定额编号", L"定额名称", L"定额单位", L"计算单位"};
    const int widths[] = {90, 300, 90, 90};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = widths[i];
        column.pszText = const_cast<wchar_t*>(headers[i]);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* buttons[] = {L"增加", L"复制", L"删除", L"修改"};
    for (int i = 0; i < 4; ++i)
        CreateWindowExW(0, L"BUTTON", buttons[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250 + 100 * i, 600, 90, 26, window, nullptr,
                        nullptr, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 4, 300, 22, window, nullptr, nullptr,
                    nullptr);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 320, 4, 200, 22, window, nullptr, nullptr, nullptr);
}

void InsertTopLevelWithButtons(HWND tree, const std::vector<FloorRow>& rows) {
    std::vector<int> top;
    std::vector<char> hasChildren(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A parent is an index into the same vector, negative at the top level; this one pass
        // marks each row that another row names as its parent.
        if (rows[i].parent < 0) top.push_back(static_cast<int>(i));
        else hasChildren[static_cast<size_t>(rows[i].parent)] = 1;
    }
    std::vector<std::string> names(rows.size());
    char gbk[256];
    // Only the top-level names are converted for the comparison; the other slots stay empty so
    // that one index serves both names and rows.
    for (int index : top) {
        WideCharToMultiByte(CP_ACP, 0, rows[static_cast<size_t>(index)].name.c_str(), -1, gbk, sizeof gbk - 1, nullptr, nullptr);
        names[static_cast<size_t>(index)] = gbk;
    }
    // Sorts indices instead of rows, so each index still finds its row; equal names keep their
    // stored order.
    std::stable_sort(top.begin(), top.end(), [&](int a, int b) {
        return NaturalCompare(names[static_cast<size_t>(a)].c_str(), names[static_cast<size_t>(b)].c_str()) < 0;
    });
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    for (int index : top) {
        TVINSERTSTRUCTW insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        insert.item.pszText = const_cast<wchar_t*>(rows[static_cast<size_t>(index)].name.c_str());
        insert.item.lParam = index;
        // A 1 here makes the tree draw the expand button although no child item has been inserted.
        insert.item.cChildren = hasChildren[static_cast<size_t>(index)];
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
}

HWND OpenLazyFloorWindow(const wchar_t* path, std::vector<FloorRow>& rows, HWND& tree) {
    HWND window = CreateFloorWindow(tree);
    AddFloorControls(window);
    if (!ReadFloorRows(path, rows)) return nullptr;
    InsertTopLevelWithButtons(tree, rows);
    ShowWindow(window, SW_SHOW);
    return window;
}
