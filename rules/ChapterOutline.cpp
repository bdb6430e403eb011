#include "ChapterOutline.h"

#include <algorithm>

#include "../data/NaturalCompare.h"
#include "ChapterCode.h"
#include "TreeStanding.h"

const CString& ShownName(const ChapterRow& row) {
    static const CString noName;
    return row.nameNull ? noName : row.name;
}

std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows) {
    std::vector<OutlineEntry> entries;
    entries.reserve(rows.size());
    CTreeStanding<int> standing;
    for (size_t r = 0; r < rows.size(); ++r) {
        const ChapterRow& row = rows[r];
        if (row.codeNull) continue;
        int index = static_cast<int>(entries.size());
        std::optional<int> parent = standing.Stand(CodeLevelBySuffix(row.code), index);
        entries.push_back(OutlineEntry{static_cast<int>(r), parent ? *parent : -1});
    }
    return entries;
}

std::vector<int> InsertionOrder(const std::vector<OutlineEntry>& entries, const std::vector<ChapterRow>& rows) {
    // The children of every entry side by side in one array, in stored
    // order: those of entry p at [first[p], first[p + 1]), the top level's
    // in the extra slot at the end.
    const int count = static_cast<int>(entries.size());
    auto slot = [&](int entry) { return static_cast<size_t>(entries[entry].parent < 0 ? count : entries[entry].parent); };
    std::vector<int> first(static_cast<size_t>(count) + 2, 0);
    for (int i = 0; i < count; ++i) ++first[slot(i) + 1];
    for (size_t p = 1; p < first.size(); ++p) first[p] += first[p - 1];
    std::vector<int> children(static_cast<size_t>(count)), filled(first.begin(), first.end() - 1);
    for (int i = 0; i < count; ++i) children[static_cast<size_t>(filled[slot(i)]++)] = i;

    auto byName = [&](int a, int b) {
        return NaturalCompare(ShownName(rows[static_cast<size_t>(entries[a].row)]), ShownName(rows[static_cast<size_t>(entries[b].row)])) < 0;
    };
    // Breadth first: the top level, then the children of each entry in the
    // order the entries themselves were taken.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    auto take = [&](size_t parent) {
        auto begin = children.begin() + first[parent], end = children.begin() + first[parent + 1];
        std::stable_sort(begin, end, byName);
        order.insert(order.end(), begin, end);
    };
    take(static_cast<size_t>(count));
    for (size_t next = 0; next < order.size(); ++next) take(static_cast<size_t>(order[next]));
    return order;
}
