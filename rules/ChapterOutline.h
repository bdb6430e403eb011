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

// The name a row shows: NULL reads as the empty name.
const CString& ShownName(const ChapterRow& row);
// The rows that carry a code, in stored order.
std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows);
// Entry indices in the order the tree takes them: breadth first, every
// sibling group sorted by the names of `rows` (the rows placed), so each
// item can go last under a parent that is already there.
std::vector<int> InsertionOrder(const std::vector<OutlineEntry>& entries, const std::vector<ChapterRow>& rows);
