// The old way of opening a library, as a floor of its own: a plain window
// with a tree view, filled from the same rows in stored order, then every
// sibling group sorted by the control (TVM_SORTCHILDRENCB with the natural
// order) while walking the tree with TVM_GETNEXTITEM, then shown.
// Usage: floor_open_control_sort <library path> <result file>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "../../data/NaturalCompare.h"
#include "BenchClock.h"
#include "FloorTree.h"

namespace {
std::vector<std::string> g_names;  // GBK labels by item data, for the comparison

int CALLBACK CompareNames(LPARAM a, LPARAM b, LPARAM) {
    return NaturalCompare(g_names[static_cast<size_t>(a)].c_str(), g_names[static_cast<size_t>(b)].c_str());
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM FirstChild(HWND tree, HTREEITEM parent) {
    return parent == TVI_ROOT ? Next(tree, nullptr, TVGN_ROOT) : Next(tree, parent, TVGN_CHILD);
}

// Depth first, each item that has children.
void SortChildren(HWND tree, HTREEITEM parent) {
    if (!FirstChild(tree, parent)) return;
    TVSORTCB sort = {parent, &CompareNames, 0};
    SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
    for (HTREEITEM child = FirstChild(tree, parent); child; child = Next(tree, child, TVGN_NEXT)) SortChildren(tree, child);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::wstring path = WideArgument(argv[1]);

    double start = NowMs();
    HWND tree = nullptr;
    HWND window = CreateFloorWindow(tree);
    std::vector<FloorRow> rows;
    if (!ReadFloorRows(path.c_str(), rows)) return 1;
    std::vector<HTREEITEM> items(rows.size());
    g_names.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        char gbk[256] = {};
        WideCharToMultiByte(CP_ACP, 0, rows[i].name.c_str(), -1, gbk, sizeof gbk - 1, nullptr, nullptr);
        g_names.push_back(gbk);
        HTREEITEM parent = rows[i].parent < 0 ? TVI_ROOT : items[static_cast<size_t>(rows[i].parent)];
        items[i] = InsertFloorItem(tree, parent, rows[i].name.c_str(), static_cast<LPARAM>(i));
    }
    SortChildren(tree, TVI_ROOT);
    ShowWindow(window, SW_SHOW);
    double ms = NowMs() - start;
    WriteResult(argv[2], ms);
    DestroyWindow(window);
    return 0;
}
