#pragma once
// Where the stored chapter rows stand in the tree, worked out in memory: a
// chapter (N.0.0) at the top level, a section under the nearest chapter row
// before it, a sub-section under the nearest chapter or section row before
// it (rows without a code are left out); each sibling group in the natural
// order of the names. Entries name their rows by index, so that placing
// 100,000 rows copies none of their texts.
#include <vector>

#include "../data/ChapterRow.h"

struct OutlineEntry {
    int row;     // index of its row in the rows placed
    int parent;  // index of the entry it stands under; -1 for the top level
};

// The rows that carry a code, in stored order.
std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows);

// The children of every entry side by side in one array, in stored order:
// those of entry p at [first[p], first[p + 1]), the top level's in the slot
// TopLevel() = the number of entries.
struct OutlineChildren {
    std::vector<int> first;
    std::vector<int> children;

    int TopLevel() const { return static_cast<int>(first.size()) - 2; }
    int Count(int slot) const { return first[static_cast<size_t>(slot) + 1] - first[static_cast<size_t>(slot)]; }
    int* Begin(int slot) { return children.data() + first[static_cast<size_t>(slot)]; }
    int* End(int slot) { return children.data() + first[static_cast<size_t>(slot) + 1]; }
};
OutlineChildren GroupChildren(const std::vector<OutlineEntry>& entries);

// Puts one sibling group in the natural order of its names, equal names in
// stored order.
void SortSiblings(int* begin, int* end, const std::vector<OutlineEntry>& entries, const ChapterRows& rows);
