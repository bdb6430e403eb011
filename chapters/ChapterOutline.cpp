#include "ChapterOutline.h"

#include <algorithm>

#include "ChapterCode.h"
#include "NaturalCompare.h"

std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows) {
    std::vector<OutlineEntry> entries;
    entries.reserve(rows.size());
    int lastChapter = -1, lastSection = -1;
    for (const ChapterRow& row : rows) {
        if (row.codeNull) continue;
        int index = static_cast<int>(entries.size());
        int parent = -1;
        switch (CodeLevelBySuffix(row.code)) {
        case kChapterLevel:
            lastChapter = lastSection = index;
            break;
        case kSectionLevel:
            parent = lastChapter;
            lastSection = index;
            break;
        case kSubSectionLevel:
            parent = lastSection;
            break;
        }
        entries.push_back(OutlineEntry{row.key, row.code, row.nameNull ? CString() : row.name, row.nameLossy, parent});
    }
    return entries;
}

std::vector<int> InsertionOrder(const std::vector<OutlineEntry>& entries) {
    // Children by parent, the top level under the extra slot at the end.
    const int count = static_cast<int>(entries.size());
    std::vector<std::vector<int>> children(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) children[static_cast<size_t>(entries[i].parent < 0 ? count : entries[i].parent)].push_back(i);
    auto byName = [&](int a, int b) { return NaturalCompare(entries[a].name, entries[b].name) < 0; };

    std::vector<int> order;
    order.reserve(static_cast<size_t>(count));
    std::vector<int> level = {count};
    while (!level.empty()) {
        std::vector<int> next;
        for (int parent : level) {
            std::vector<int>& group = children[static_cast<size_t>(parent)];
            std::stable_sort(group.begin(), group.end(), byName);
            order.insert(order.end(), group.begin(), group.end());
            next.insert(next.end(), group.begin(), group.end());
        }
        level.swap(next);
    }
    return order;
}
