/*
 * Turns stored chapter rows into tree entries, groups those entries by parent and sorts a sibling
 * group by name. PlaceChapterRows comes first, since the other two work on entry indexes, which
 * differ from row indexes once a row without a code has been skipped.
 */
#include "ChapterOutline.h"

#include <algorithm>

#include "../data/NaturalCompare.h"
#include "ChapterCode.h"
#include "TreeStanding.h"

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

OutlineChildren GroupChildren(const std::vector<OutlineEntry>& entries) {
    const int count = static_cast<int>(entries.size());
    auto slot = [&](int entry) { return static_cast<size_t>(entries[entry].parent < 0 ? count : entries[entry].parent); };
    OutlineChildren grouped;
    // One slot for each entry, one for the top level and one closing bound. Parents {-1, 0, 0}
    // give first = {0, 2, 2, 2, 3} and children = {1, 2, 0}.
    grouped.first.assign(static_cast<size_t>(count) + 2, 0);
    for (int i = 0; i < count; ++i) ++grouped.first[slot(i) + 1];
    for (size_t p = 1; p < grouped.first.size(); ++p) grouped.first[p] += grouped.first[p - 1];
    grouped.children.resize(static_cast<size_t>(count));
    // A separate copy holds the next free place of each slot, so that first keeps the bounds.
    std::vector<int> filled(grouped.first.begin(), grouped.first.end() - 1);
    for (int i = 0; i < count; ++i) grouped.children[static_cast<size_t>(filled[slot(i)]++)] = i;
    return grouped;
}

void SortSiblings(int* begin, int* end, const std::vector<OutlineEntry>& entries, const ChapterRows& rows) {
    auto name = [&](int entry) { return rows.Name(rows.rows[static_cast<size_t>(entries[static_cast<size_t>(entry)].row)]); };
    std::stable_sort(begin, end, [&](int a, int b) { return NaturalCompare(name(a), name(b)) < 0; });
}
