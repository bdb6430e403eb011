#pragma once
// A library's chapters as the window's tree shows them, read depth first:
// each [index] row placed by the tree's own rule (rules/ChapterOutline),
// every sibling group in the natural order of the names; the quota items of
// each chapter in stored order, wherever they were stored.
#include <vector>

#include "../rules/LibraryFile.h"

struct BookEntry {
    size_t row;     // its [index] row
    int depth;      // 0 at the top level of the tree
    int parent;     // index of the entry it stands under; -1 at the top level
    bool hasChildren;
    std::vector<size_t> items;  // its [ysdek] rows
};

class CBookOutline {
public:
    explicit CBookOutline(const LibraryContents& contents);
    // In book order: a chapter, then its sections, each followed by its sub-sections.
    const std::vector<BookEntry>& Entries() const { return m_entries; }
    // Items whose chapter code names no row the tree shows, in stored order.
    const std::vector<size_t>& Unplaced() const { return m_unplaced; }

private:
    std::vector<BookEntry> m_entries;
    std::vector<size_t> m_unplaced;
};
