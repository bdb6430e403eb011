#pragma once
// Whether a chapter row has a section or sub-section under it in the file,
// asked of the store (the tree may show less than the file holds).
#include "../data/ChapterStore.h"

// The row `key` (carrying `code`) has one when the next coded row is of a
// deeper level. False when the store could not be read.
bool HasStoredSubChapters(CChapterStore& store, long long key, const CString& code, bool& hasSubChapters);

// A chapter that holds quota items gets no sub-chapter, and one with
// sub-chapters gets no quota item.
extern const char kQuotaChapterGetsNoSubChapter[];
extern const char kHasSubChapterMessage[];
