#pragma once
// The order in which the find visits its matches: the chapters as a walk
// through the tree meets them (depth first), each chapter's own name before
// its quota items, its items before its sections; within a chapter the
// items in the list's order. Items whose code names no chapter of the tree
// come last. An item stored under a chapter that has sections cannot be
// listed, and its match says so.
#include <vector>

#include "../chapters/ChapterView.h"
#include "../data/LibrarySearch.h"

struct FindHit {
    enum Kind { kChapter, kListedQuota, kQuotaUnderParent, kQuotaWithoutChapter };
    Kind kind = kChapter;
    int stop = -1;      // index of its chapter among the stops; -1 for kQuotaWithoutChapter
    long long key = 0;  // the quota item's row key, or the key of the chapter's tree entry
    CString number;     // quota items
    CString chapterCode;

    bool IsQuota() const { return kind != kChapter; }
    // The same row, wherever it stands now.
    bool SameRow(const FindHit& other) const { return IsQuota() == other.IsQuota() && key == other.key; }
};

// The list's order of two items of one chapter: the natural order of their
// numbers, then stored order. The one place to follow when the list's order changes.
bool ListsBefore(const FoundQuota& a, const FoundQuota& b);

// Every match once, in the find's order. Items of a code that several tree
// items carry go with the first of them.
std::vector<FindHit> OrderFindHits(const std::vector<ChapterStop>& stops, const LibraryMatches& matches);
