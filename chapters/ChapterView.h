#pragma once
// The chapter tree of one window and what its items stand for: each item's
// data value is the index of its entry (in load order, then in the order
// items were added), and the entry holds the row key and the code of the
// chapter row behind it. Entries are only appended, so a value never
// changes meaning until the next load; a value without an entry is refused.
#include <cstdint>
#include <vector>

#include "../data/ChapterRow.h"
#include "DeTreeCtl.h"

struct ChapterEntry {
    long long key;
    CString code;
    HTREEITEM item;
    bool nameLossy;  // the label shows '?' for characters the code page lacks
};

// A tree item met on a walk through the tree, with its entry.
struct ChapterStop {
    const ChapterEntry* entry;
    bool hasChildren;
};

class CChapterView {
public:
    explicit CChapterView(CDeTreeCtl& tree) : m_tree(tree) {}

    // Fills the tree from the stored rows: placed and sorted in memory,
    // inserted breadth first in final order with redrawing off.
    void Load(std::vector<ChapterRow> rows);
    // The same for rows read again while the window is open, keeping the
    // expanded chapters, the selection and the scroll position where their
    // chapters are still there (CChapterTreePlace); false, with the tree
    // untouched, when the rows are those it shows already.
    bool Reload(std::vector<ChapterRow> rows);

    CDeTreeCtl& Tree() { return m_tree; }
    const CDeTreeCtl& Tree() const { return m_tree; }
    HTREEITEM Selected() const { return m_tree.GetSelectedItem(); }
    // The middle of the selected item's label on the screen, scrolled into
    // view first; on an empty tree its top-left corner. False when items
    // are there but none is selected.
    bool SelectedLabelPoint(POINT& screen) const;
    bool IsEmpty() const { return m_tree.GetRootItem() == nullptr; }
    // The entry behind an item; null when the item has none.
    const ChapterEntry* EntryOf(HTREEITEM item) const;
    ChapterRef RefOf(const ChapterEntry& entry) const { return ChapterRef{entry.key, entry.code}; }

    bool HasChildren(HTREEITEM item) const { return m_tree.ItemHasChildren(item) != FALSE; }
    HTREEITEM LastSibling(HTREEITEM item) const;
    HTREEITEM LastChild(HTREEITEM item) const;
    HTREEITEM ParentOrRoot(HTREEITEM item) const;
    CString Label(HTREEITEM item) const { return m_tree.GetItemText(item); }
    // Every item with an entry, depth first, each sibling group in the
    // tree's order: a chapter before its sections.
    std::vector<ChapterStop> DepthFirst() const;
    // Selects the item, its parents expanded and the item scrolled into view.
    void Reveal(HTREEITEM item) const;

    // A new item at the end of its parent's children; nothing is selected,
    // expanded or sorted.
    HTREEITEM Add(const CString& name, HTREEITEM parent, long long key, const CString& code);
    void Relabel(HTREEITEM item, const CString& name);
    void Remove(HTREEITEM item) {
        m_showsLoadedRows = false;
        m_tree.DeleteItem(item);
    }

private:
    HTREEITEM Insert(const CString& name, HTREEITEM parent, size_t entry);
    void Fill(std::vector<ChapterRow> rows);

    CDeTreeCtl& m_tree;
    std::vector<ChapterEntry> m_entries;
    // The digest of the rows loaded, while the tree shows nothing else:
    // the window's own changes to it forget the digest.
    uint64_t m_loadedDigest = 0;
    bool m_showsLoadedRows = false;
};
