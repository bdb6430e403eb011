/*
 * Turns the flat list of stored rows into a tree of parent indices, then gathers each parent's
 * children in one shared array. PlaceChapterRows comes first, since the other two work on indices
 * into its result.
 */
#include "ChapterOutline.h"

#include <algorithm>

#include "../data/ChapterCode.h"
#include "../data/NaturalCompare.h"

std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows) {
    std::vector<OutlineEntry> entries;
    entries.reserve(rows.size());
    int lastChapter = -1, lastSection = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const ChapterRow& row = rows[r];
        if (row.codeNull) continue;
        int index = static_cast<int>(entries.size());
        int parent = -1;
        switch (CodeLevelBySuffix(row.code)) {
        case kChapterLevel:
            // The section is reset too, so a sub-section right behind a chapter goes under that
            // chapter, not under the previous chapter's last section.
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
        entries.push_back(OutlineEntry{static_cast<int>(r), parent});
    }
    return entries;
}

OutlineChildren GroupChildren(const std::vector<OutlineEntry>& entries) {
    const int count = static_cast<int>(entries.size());
    auto slot = [&](int entry) { return static_cast<size_t>(entries[entry].parent < 0 ? count : entries[entry].parent); };
    OutlineChildren grouped;
    // A counting sort by parent, with the top level as the last slot. Parents {-1, 0, 0} give
    // first = {0, 2, 2, 2, 3} and children = {1, 2, 0}: slot 0 holds entries 1 and 2, slot 3 holds
    // entry 0.
    grouped.first.assign(static_cast<size_t>(count) + 2, 0);
    for (int i = 0; i < count; ++i) ++grouped.first[slot(i) + 1];
    for (size_t p = 1; p < grouped.first.size(); ++p) grouped.first[p] += grouped.first[p - 1];
    grouped.children.resize(static_cast<size_t>(count));
    std::vector<int> filled(grouped.first.begin(), grouped.first.end() - 1);
    for (int i = 0; i < count; ++i) grouped.children[static_cast<size_t>(filled[slot(i)]++)] = i;
    return grouped;
}

// Sorts entry indices in place; siblings with equal names keep their stored order.
void SortSiblings(int* begin, int* end, const std::vector<OutlineEntry>& entries, const ChapterRows& rows) {
    auto name = [&](int entry) { return rows.Name(rows.rows[static_cast<size_t>(entries[static_cast<size_t>(entry)].row)]); };
    std::stable_sort(begin, end, [&](int a, int b) { return NaturalCompare(name(a), name(b)) < 0; });
}
