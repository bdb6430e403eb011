// Floor for opening a library: a plain window with a tree view, filled from
// the same rows read with SQLite, the items inserted breadth first in their
// final order with redrawing off, then shown. The order (each sibling group
// in the natural order of the names) is worked out before the clock starts,
// so the floor holds no tree walk and no sort at all.
// Usage: floor_open <library path> <result file>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../data/NaturalCompare.h"
#include "BenchClock.h"
#include "FloorTree.h"

namespace {
// Row indices breadth first, every sibling group in the natural order.
std::vector<int> SortedBreadthFirst(const std::vector<FloorRow>& rows) {
    const int count = static_cast<int>(rows.size());
    std::vector<std::string> names;
    for (const FloorRow& row : rows) {
        char gbk[256] = {};
        WideCharToMultiByte(CP_ACP, 0, row.name.c_str(), -1, gbk, sizeof gbk - 1, nullptr, nullptr);
        names.push_back(gbk);
    }
    std::vector<std::vector<int>> children(static_cast<size_t>(count) + 1);  // the top level last
    for (int i = 0; i < count; ++i) children[static_cast<size_t>(rows[i].parent < 0 ? count : rows[i].parent)].push_back(i);
    std::vector<int> order, level = {count};
    while (!level.empty()) {
        std::vector<int> next;
        for (int parent : level) {
            std::vector<int>& group = children[static_cast<size_t>(parent)];
            std::stable_sort(group.begin(), group.end(),
                             [&](int a, int b) { return NaturalCompare(names[a].c_str(), names[b].c_str()) < 0; });
            order.insert(order.end(), group.begin(), group.end());
            next.insert(next.end(), group.begin(), group.end());
        }
        level.swap(next);
    }
    return order;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::wstring path = WideArgument(argv[1]);
    std::vector<FloorRow> rows;
    if (!ReadFloorRows(path.c_str(), rows)) return 1;
    std::vector<int> order = SortedBreadthFirst(rows);

    double start = NowMs();
    HWND tree = nullptr;
    HWND window = CreateFloorWindow(tree);
    if (!ReadFloorRows(path.c_str(), rows)) return 1;
    std::vector<HTREEITEM> items(rows.size());
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    for (int index : order) {
        const FloorRow& row = rows[static_cast<size_t>(index)];
        HTREEITEM parent = row.parent < 0 ? TVI_ROOT : items[static_cast<size_t>(row.parent)];
        items[static_cast<size_t>(index)] = InsertFloorItem(tree, parent, row.name.c_str(), static_cast<LPARAM>(index));
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    ShowWindow(window, SW_SHOW);
    double ms = NowMs() - start;
    WriteResult(argv[2], ms);
    DestroyWindow(window);
    return 0;
}
