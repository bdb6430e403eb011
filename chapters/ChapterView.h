#pragma once
// The chapter tree of one window and what its items stand for: each item's
// data value is the index of its entry (in load order, then in the order
// items were added), and the entry holds the row key and the code of the
// chapter row behind it. Entries are only appended, so a value never
// changes meaning until the next load; a value without an entry is refused.
// The tree holds only what has been opened: Wine's tree view looks up every
// parent among all its items, so 100,000 items inserted at once cost
// seconds, and a closed chapter's sections are not needed.
#include <vector>

#include "../data/ChapterRow.h"
#include "../rules/ChapterOutline.h"
#include "DeTreeCtl.h"

struct ChapterEntry {
    long long key;
    CString code;
    HTREEITEM item;  // null until its parent is first expanded, and once removed
    int parent;      // the entry it stands under; -1 at the top level
    bool removed;
};

// A chapter met on a walk through the tree, with its entry.
struct ChapterStop {
    const ChapterEntry* entry;
    bool hasChildren;
};

class CChapterView {
public:
    explicit CChapterView(CDeTreeCtl& tree) : m_tree(tree) {}

    // Fills the tree from the stored rows, placed in memory: the top level
    // is inserted at once in its final order with redrawing off, and every
    // item with children gets its expand button; a chapter's sections (a
    // section's sub-sections) are sorted and inserted when it is first
    // expanded, or when something needs one of their items.
    void Load(ChapterRows rows);
    // The same for rows read again while the window is open, keeping the
    // expanded chapters, the selection and the scroll position where their
    // chapters are still there (CChapterTreePlace); false, with the tree
    // untouched, when the rows are those it shows already.
    bool Reload(ChapterRows rows);
    // Inserts the children of an item about to be expanded the first time.
    void OnItemExpanding(const NMTREEVIEWW& expanding);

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
    // Every entry, inserted or not, removed ones among them.
    const std::vector<ChapterEntry>& Entries() const { return m_entries; }
    // The item of an entry, its parents' children inserted first where they
    // are not yet; null for an entry removed.
    HTREEITEM ItemFor(const ChapterEntry& entry);

    // Also for children not inserted yet.
    bool HasChildren(HTREEITEM item) const;
    HTREEITEM LastSibling(HTREEITEM item) const;
    // These insert the item's children first.
    HTREEITEM FirstChild(HTREEITEM item);
    HTREEITEM LastChild(HTREEITEM item);
    HTREEITEM ParentOrRoot(HTREEITEM item) const;
    CString Label(HTREEITEM item) const { return m_tree.GetItemText(item); }
    // The label shows '?' for characters the code page lacks.
    bool LabelLossy(HTREEITEM item) const;
    // Every chapter, depth first, each sibling group in the tree's order (a
    // chapter before its sections), those not inserted yet among them.
    std::vector<ChapterStop> DepthFirst() const;
    // Selects the item, its parents expanded and the item scrolled into view.
    void Reveal(HTREEITEM item) const;

    // A new item at the end of its parent's children; nothing is selected,
    // expanded or sorted.
    HTREEITEM Add(const CString& name, HTREEITEM parent, long long key, const CString& code);
    void Relabel(HTREEITEM item, const CString& name);
    void Remove(HTREEITEM item);

private:
    enum GroupState : unsigned char { kStoredOrder, kSorted, kInserted };

    int IndexOf(HTREEITEM item) const;
    // Entry -1 stands for the top level.
    bool ChildrenInserted(int entry) const;
    void InsertChildren(int entry);
    void SortGroup(int slot) const;
    void ChildrenInOrder(int entry, std::vector<int>& children) const;
    HTREEITEM InsertLoaded(int entry, HTREEITEM parent);
    HTREEITEM Insert(TVINSERTSTRUCTW& insert, HTREEITEM parent, size_t entry);
    void ShowExpandButton(HTREEITEM item, bool shown);
    void Fill(ChapterRows rows);
    // Whether the rows are those loaded last, row for row.
    bool ShowsAlready(const ChapterRows& rows) const;
    int Slot(int entry) const { return entry < 0 ? m_children.TopLevel() : entry; }

    CDeTreeCtl& m_tree;
    // What was loaded: the rows (for their names), where each stands, and
    // the children of each; a group is sorted when first needed.
    ChapterRows m_rows;
    std::vector<OutlineEntry> m_outline;
    mutable OutlineChildren m_children;
    mutable std::vector<GroupState> m_groupState;  // by slot of m_children
    std::vector<ChapterEntry> m_entries;           // the loaded ones first, in outline order
    // While the tree shows nothing but the rows loaded: the window's own
    // changes to it end that.
    bool m_showsLoadedRows = false;
};
