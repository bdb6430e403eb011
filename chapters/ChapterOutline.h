#pragma once
// Where the stored chapter rows stand in the tree, worked out in memory: a
// chapter (N.0.0) at the top level, a section under the nearest chapter row
// before it, a sub-section under the nearest chapter or section row before
// it (rows without a code are left out); each sibling group in the natural
// order of the names.
#include <vector>

#include "../data/ChapterRow.h"

struct OutlineEntry {
    long long key;
    CString code;
    CString name;  // NULL reads as the empty name
    bool nameLossy;
    int parent;    // index of the entry it stands under; -1 for the top level
};

// The rows that carry a code, in stored order.
std::vector<OutlineEntry> PlaceChapterRows(const std::vector<ChapterRow>& rows);
// Entry indices in the order the tree takes them: breadth first, every
// sibling group sorted, so each item can go last under a parent that is
// already there.
std::vector<int> InsertionOrder(const std::vector<OutlineEntry>& entries);
