/*
 * Shows the chapter rows in a tree control, inserting items only as they are needed. Fill works
 * out the whole outline in memory but inserts just the top level; a deeper group goes in when its
 * parent opens, when an item in it is asked for, or before a child is added to it. An item's data
 * value is its index in m_entries: loaded entries share their index with m_outline, and added ones
 * follow behind. Between two fills, a sibling group moves only from stored order to sorted to
 * inserted.
 */
#include "ChapterView.h"

#include "../data/AnsiText.h"
#include "ChapterTreePlace.h"

const CRuntimeClass CDeTreeCtl::classCDeTreeCtl = {"CDeTreeCtl", &CTreeCtrl::classCTreeCtrl};

// The last child of `parent`, with its data value set in the same request.
HTREEITEM CChapterView::Insert(TVINSERTSTRUCTW& insert, HTREEITEM parent, size_t entry) {
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    // Added to the mask, not assigned, so that the TVIF_CHILDREN set by InsertLoaded survives.
    insert.item.mask |= TVIF_TEXT | TVIF_PARAM;
    insert.item.lParam = static_cast<LPARAM>(entry);
    return reinterpret_cast<HTREEITEM>(m_tree.SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// A loaded entry, its name straight from the rows' buffer; an entry with
// children gets the expand button before they are there.
HTREEITEM CChapterView::InsertLoaded(int entry, HTREEITEM parent) {
    TVINSERTSTRUCTW insert = {};
    const ChapterRow& row = m_rows.rows[static_cast<size_t>(m_outline[static_cast<size_t>(entry)].row)];
    insert.item.pszText = const_cast<wchar_t*>(m_rows.NameText(row));
    if (m_children.Count(entry) > 0) {
        insert.item.mask = TVIF_CHILDREN;
        insert.item.cChildren = 1;
    }
    return Insert(insert, parent, static_cast<size_t>(entry));
}

void CChapterView::Load(ChapterRows rows) {
    m_tree.SetRedraw(FALSE);
    Fill(std::move(rows));
    m_tree.SetRedraw(TRUE);
}

bool CChapterView::Reload(ChapterRows rows) {
    // False means that the tree was left alone. The flag matters because m_rows keeps the old
    // state after a change made here: a chapter renamed in the tree and then set back in the file
    // would match m_rows while the tree still showed the other name.
    if (m_showsLoadedRows && ShowsAlready(rows)) return false;
    m_tree.SetRedraw(FALSE);
    // Captured before Fill, which deletes the items whose state is read here.
    CChapterTreePlace place = CChapterTreePlace::Capture(*this);
    Fill(std::move(rows));
    place.Restore(*this);
    m_tree.SetRedraw(TRUE);
    return true;
}

// Compared where the loaded rows are kept: keys, names and NULLs in the
// rows, codes in the entries they went to (one for each row with a code, in
// stored order).
bool CChapterView::ShowsAlready(const ChapterRows& rows) const {
    if (rows.rows.size() != m_rows.rows.size()) return false;
    // Counts the rows with a code, which is also the index of the entry to compare: if row 0 has a
    // NULL code, row 1 is held against entry 0.
    size_t coded = 0;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        const ChapterRow &read = rows.rows[r], &shown = m_rows.rows[r];
        if (read.key != shown.key || read.codeNull != shown.codeNull || read.nameNull != shown.nameNull ||
            rows.Name(read) != m_rows.Name(shown))
            return false;
        if (read.codeNull) continue;
        if (coded >= m_outline.size() || m_outline[coded].row != static_cast<int>(r) || m_entries[coded].code != read.code) return false;
        ++coded;
    }
    // Entries left over would mean that the rows read carry fewer codes than those shown.
    return coded == m_outline.size();
}

void CChapterView::Fill(ChapterRows rows) {
    m_showsLoadedRows = true;
    m_tree.DeleteAllItems();
    m_entries.clear();
    m_rows = std::move(rows);
    m_outline = PlaceChapterRows(m_rows.rows);
    m_children = GroupChildren(m_outline);
    // One state for each entry's children and one for the top level: three entries give first five
    // elements, hence four groups.
    m_groupState.assign(m_children.first.size() - 1, kStoredOrder);
    m_entries.reserve(m_outline.size());
    // Placing was the codes' last use in the rows: the entries take them over.
    for (const OutlineEntry& entry : m_outline) {
        ChapterRow& row = m_rows.rows[static_cast<size_t>(entry.row)];
        m_entries.push_back(ChapterEntry{row.key, std::move(row.code), nullptr, entry.parent, false});
    }
    InsertChildren(-1);
}

bool CChapterView::ChildrenInserted(int entry) const {
    if (entry >= static_cast<int>(m_outline.size())) return true;  // added since, with its children
    // A leaf's empty group also starts as not inserted; inserting it costs nothing and marks it
    // done.
    return m_groupState[static_cast<size_t>(Slot(entry))] == kInserted;
}

void CChapterView::SortGroup(int slot) const {
    // Sorting waits until a group is inserted or walked, and happens once. An inserted group must
    // not be sorted again, as the tree then holds the order.
    if (m_groupState[static_cast<size_t>(slot)] != kStoredOrder) return;
    SortSiblings(m_children.Begin(slot), m_children.End(slot), m_outline, m_rows);
    m_groupState[static_cast<size_t>(slot)] = kSorted;
}

void CChapterView::InsertChildren(int entry) {
    if (ChildrenInserted(entry)) return;
    const int slot = Slot(entry);
    SortGroup(slot);
    // The parent's item must exist by now: a null parent would put the children at the top level.
    // ItemFor therefore works from the top down.
    HTREEITEM parent = entry < 0 ? TVI_ROOT : m_entries[static_cast<size_t>(entry)].item;
    for (const int* child = m_children.Begin(slot); child != m_children.End(slot); ++child)
        m_entries[static_cast<size_t>(*child)].item = InsertLoaded(*child, parent);
    m_groupState[static_cast<size_t>(slot)] = kInserted;
}

void CChapterView::OnItemExpanding(const NMTREEVIEWW& expanding) {
    if (!(expanding.action & TVE_EXPAND)) return;
    int entry = IndexOf(expanding.itemNew.hItem);
    // Nothing to do for an item without an entry, or for one whose children came in earlier.
    if (entry < 0 || ChildrenInserted(entry)) return;
    // Inserting under an item the user sees: drawn once, when it opens.
    m_tree.SetRedraw(FALSE);
    InsertChildren(entry);
    m_tree.SetRedraw(TRUE);
}

int CChapterView::IndexOf(HTREEITEM item) const {
    if (!item) return -1;
    size_t index = static_cast<size_t>(m_tree.GetItemData(item));
    // The entry must point back at the item. While an item is being inserted its handle is not
    // stored yet, so a lookup from a notification at that moment gives -1 instead of a half-made
    // entry.
    if (index >= m_entries.size() || m_entries[index].item != item) return -1;
    return static_cast<int>(index);
}

// The pointer goes into m_entries, so it holds only until the next Add or load.
const ChapterEntry* CChapterView::EntryOf(HTREEITEM item) const {
    int index = IndexOf(item);
    return index < 0 ? nullptr : &m_entries[static_cast<size_t>(index)];
}

HTREEITEM CChapterView::ItemFor(const ChapterEntry& entry) {
    // The index comes from the address, so the argument must be an element of m_entries itself,
    // not a copy.
    const int index = static_cast<int>(&entry - m_entries.data());
    if (entry.removed || entry.item) return entry.item;
    // The ancestors up to the nearest one inserted, whose children come first.
    std::vector<int> missing;
    // For an entry under 4, which stands under 0, with only 0 in the tree, this collects {4, 0}.
    // The loop below runs backwards: the children of 0 go in first, giving 4 its item, then those
    // of 4.
    for (int parent = entry.parent;; parent = m_entries[static_cast<size_t>(parent)].parent) {
        missing.push_back(parent);
        if (parent < 0 || m_entries[static_cast<size_t>(parent)].item) break;
    }
    for (auto parent = missing.rbegin(); parent != missing.rend(); ++parent) InsertChildren(*parent);
    return m_entries[static_cast<size_t>(index)].item;
}

bool CChapterView::HasChildren(HTREEITEM item) const {
    int entry = IndexOf(item);
    // The count from the load is right only while the group waits. Once it is inserted, chapters
    // may have been added or removed, so the tree is asked.
    if (entry >= 0 && !ChildrenInserted(entry)) return m_children.Count(entry) > 0;
    return m_tree.ItemHasChildren(item) != FALSE;
}

HTREEITEM CChapterView::LastSibling(HTREEITEM item) const {
    for (HTREEITEM next = m_tree.GetNextSiblingItem(item); next; next = m_tree.GetNextSiblingItem(next)) item = next;
    return item;
}

HTREEITEM CChapterView::FirstChild(HTREEITEM item) {
    // An item without an entry gives -1, the top level, which Fill has already inserted, so
    // nothing is added.
    InsertChildren(IndexOf(item));
    return m_tree.GetChildItem(item);
}

HTREEITEM CChapterView::LastChild(HTREEITEM item) {
    // Goes through FirstChild so that waiting children are inserted before the last one is looked
    // for.
    HTREEITEM child = FirstChild(item);
    return child ? LastSibling(child) : nullptr;
}

HTREEITEM CChapterView::ParentOrRoot(HTREEITEM item) const {
    HTREEITEM parent = m_tree.GetParentItem(item);
    return parent ? parent : TVI_ROOT;
}

void CChapterView::ShowExpandButton(HTREEITEM item, bool shown) {
    TVITEMW change = {};
    change.mask = TVIF_HANDLE | TVIF_CHILDREN;
    change.hItem = item;
    change.cChildren = shown ? 1 : 0;
    m_tree.SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
}

HTREEITEM CChapterView::Add(const CString& name, HTREEITEM parent, long long key, const CString& code) {
    m_showsLoadedRows = false;
    int parentEntry = parent == TVI_ROOT ? -1 : IndexOf(parent);
    // The children stored before it come first.
    if (parent != TVI_ROOT) InsertChildren(parentEntry);
    // This index lies past the end of m_outline, which is how ChildrenInserted tells an added
    // entry from a loaded one.
    size_t index = m_entries.size();
    m_entries.push_back(ChapterEntry{key, code, nullptr, parentEntry, false});
    std::wstring wide = name.ToUtf16();
    TVINSERTSTRUCTW insert = {};
    insert.item.pszText = const_cast<wchar_t*>(wide.c_str());
    HTREEITEM item = Insert(insert, parent, index);
    m_entries[index].item = item;
    // A parent loaded as a leaf has had no button until now.
    if (parent != TVI_ROOT) ShowExpandButton(parent, true);
    return item;
}

// Asked of one label when it is to be renamed, rather than of every name
// as the library is read.
bool CChapterView::LabelLossy(HTREEITEM item) const { return !CAnsiText().Fits(m_tree.GetItemWideText(item)); }

void CChapterView::Relabel(HTREEITEM item, const CString& name) {
    // The item keeps its place among its siblings; the new name is not sorted in.
    m_showsLoadedRows = false;
    m_tree.SetItemText(item, name);
}

void CChapterView::Remove(HTREEITEM item) {
    m_showsLoadedRows = false;
    // Index and parent are read first, because the handle means nothing once the item is deleted.
    int index = IndexOf(item);
    HTREEITEM parent = m_tree.GetParentItem(item);
    m_tree.DeleteItem(item);
    if (index >= 0) {
        // The entry stays as a marked gap: erasing it would shift the indices that items and child
        // entries hold. Only this one entry is marked, so the item should be a leaf.
        m_entries[static_cast<size_t>(index)].item = nullptr;
        m_entries[static_cast<size_t>(index)].removed = true;
    }
    if (parent && !m_tree.GetChildItem(parent)) ShowExpandButton(parent, false);
}

// The tree's own order where the children are inserted (items added since
// go last), the natural order where they wait.
void CChapterView::ChildrenInOrder(int entry, std::vector<int>& children) const {
    children.clear();
    if (ChildrenInserted(entry)) {
        HTREEITEM first = entry < 0 ? m_tree.GetRootItem() : m_tree.GetChildItem(m_entries[static_cast<size_t>(entry)].item);
        // Taken from the tree, so removed chapters drop out and added ones are included.
        for (HTREEITEM child = first; child; child = m_tree.GetNextSiblingItem(child))
            if (int index = IndexOf(child); index >= 0) children.push_back(index);
        return;
    }
    const int slot = Slot(entry);
    SortGroup(slot);
    children.assign(m_children.Begin(slot), m_children.End(slot));
}

// Walks all chapters without inserting any item. The children are pushed in reverse so that the
// first is popped next: with A and B at the top and A1, A2 under A, the stack goes from {B, A} to
// {B, A2, A1}, and the order is A, A1, A2, B. The stops point into m_entries and hold until the
// next Add or load.
std::vector<ChapterStop> CChapterView::DepthFirst() const {
    std::vector<ChapterStop> stops;
    stops.reserve(m_entries.size());
    std::vector<int> pending, children;  // the entries still to visit, the next one last
    ChildrenInOrder(-1, children);
    pending.assign(children.rbegin(), children.rend());
    while (!pending.empty()) {
        int entry = pending.back();
        pending.pop_back();
        ChildrenInOrder(entry, children);
        stops.push_back(ChapterStop{&m_entries[static_cast<size_t>(entry)], !children.empty()});
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return stops;
}

void CChapterView::Reveal(HTREEITEM item) const {
    m_tree.SelectItem(item);
    m_tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

bool CChapterView::SelectedLabelPoint(POINT& screen) const {
    POINT client = {0, 0};
    if (HTREEITEM item = Selected()) {
        // Scrolled into view first, since the control gives no rectangle for an item hidden under
        // a collapsed parent.
        m_tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        RECT label = {};
        if (!m_tree.GetItemRect(item, &label, TRUE)) return false;
        // The middle of the label: left 10, right 50, top 20 and bottom 36 give (30, 28).
        client = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    } else if (!IsEmpty()) {
        // Without a selection only an empty tree has a point, its top left corner.
        return false;
    }
    screen = client;
    ::ClientToScreen(m_tree.GetSafeHwnd(), &screen);
    return true;
}
