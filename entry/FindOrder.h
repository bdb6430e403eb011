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
#include "../quotas/QuotaOrder.h"

struct FindHit {
    enum Kind { kChapter, kListedQuota, kQuotaUnderParent, kQuotaWithoutChapter };
    Kind kind = kChapter;
    int stop = -1;      // index of its chapter among the stops; -1 for kQuotaWithoutChapter
    long long key = 0;  // the quota item's row key, or the key of the chapter's tree entry
    CString number;     // quota items
    CString name, unit, unitName;  // their other texts as the list shows them
    CString chapterCode;

    bool IsQuota() const { return kind != kChapter; }
};

// The list's order of two items of one chapter: the order the list shows
// its rows in (the column the header chose, rising or falling).
bool ListsBefore(const FindHit& a, const FindHit& b, const CQuotaOrder& order);
// The find's order of two matches.
bool FindsBefore(const FindHit& a, const FindHit& b, const CQuotaOrder& order);

// Every match once, with its chapter's stop, in no particular order. Items
// of a code that several tree items carry go with the first of them. The
// matches' texts move into the hits.
std::vector<FindHit> PlaceFindHits(const std::vector<ChapterStop>& stops, LibraryMatches matches);

struct FindStep {
    int index = -1;        // of the hit to show among those given; -1 when there are none
    int position = 0;      // 1 for the first in the find's order
    bool wrapped = false;  // went past the last (or, going back, the first)
};
// The hit after `from` (before it for a negative direction), wrapping at
// the ends; without `from` the first (or the last). `from` need not be among
// the hits: the step goes on from where it stood. One pass, no sorting.
FindStep StepFrom(const std::vector<FindHit>& hits, const FindHit* from, int direction, const CQuotaOrder& order);
