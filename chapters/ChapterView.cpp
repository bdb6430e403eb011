#include "ChapterView.h"

#include "../rules/ChapterOutline.h"
#include "ChapterRowsDigest.h"
#include "ChapterTreePlace.h"

const CRuntimeClass CDeTreeCtl::classCDeTreeCtl = {"CDeTreeCtl", &CTreeCtrl::classCTreeCtrl};

// The last child of `parent`, with its data value set in the same request.
HTREEITEM CChapterView::Insert(const CString& name, HTREEITEM parent, size_t entry) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(name.GetString());
    insert.item.lParam = static_cast<LPARAM>(entry);
    return reinterpret_cast<HTREEITEM>(m_tree.SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void CChapterView::Load(std::vector<ChapterRow> rows) {
    m_tree.SetRedraw(FALSE);
    Fill(std::move(rows));
    m_tree.SetRedraw(TRUE);
}

bool CChapterView::Reload(std::vector<ChapterRow> rows) {
    if (m_showsLoadedRows && ChapterRowsDigest(rows) == m_loadedDigest) return false;
    m_tree.SetRedraw(FALSE);
    CChapterTreePlace place = CChapterTreePlace::Capture(*this);
    Fill(std::move(rows));
    place.Restore(*this);
    m_tree.SetRedraw(TRUE);
    return true;
}

void CChapterView::Fill(std::vector<ChapterRow> rows) {
    m_loadedDigest = ChapterRowsDigest(rows);
    m_showsLoadedRows = true;
    m_tree.DeleteAllItems();
    std::vector<OutlineEntry> outline = PlaceChapterRows(rows);
    m_entries.clear();
    m_entries.reserve(outline.size());
    // Placing was the codes' last use in the rows: the entries take them over.
    for (const OutlineEntry& entry : outline) {
        ChapterRow& row = rows[static_cast<size_t>(entry.row)];
        m_entries.push_back(ChapterEntry{row.key, std::move(row.code), nullptr, row.nameLossy});
    }
    // Parents come before their children in this order, so each item goes
    // last under an item that already exists.
    for (int index : InsertionOrder(outline, rows)) {
        const OutlineEntry& entry = outline[static_cast<size_t>(index)];
        const ChapterRow& row = rows[static_cast<size_t>(entry.row)];
        HTREEITEM parent = entry.parent < 0 ? TVI_ROOT : m_entries[static_cast<size_t>(entry.parent)].item;
        m_entries[static_cast<size_t>(index)].item = Insert(ShownName(row), parent, static_cast<size_t>(index));
    }
}

const ChapterEntry* CChapterView::EntryOf(HTREEITEM item) const {
    if (!item) return nullptr;
    size_t index = static_cast<size_t>(m_tree.GetItemData(item));
    if (index >= m_entries.size() || m_entries[index].item != item) return nullptr;
    return &m_entries[index];
}

HTREEITEM CChapterView::LastSibling(HTREEITEM item) const {
    for (HTREEITEM next = m_tree.GetNextSiblingItem(item); next; next = m_tree.GetNextSiblingItem(next)) item = next;
    return item;
}

HTREEITEM CChapterView::LastChild(HTREEITEM item) const {
    HTREEITEM child = m_tree.GetChildItem(item);
    return child ? LastSibling(child) : nullptr;
}

HTREEITEM CChapterView::ParentOrRoot(HTREEITEM item) const {
    HTREEITEM parent = m_tree.GetParentItem(item);
    return parent ? parent : TVI_ROOT;
}

HTREEITEM CChapterView::Add(const CString& name, HTREEITEM parent, long long key, const CString& code) {
    m_showsLoadedRows = false;
    size_t index = m_entries.size();
    m_entries.push_back(ChapterEntry{key, code, nullptr, false});
    HTREEITEM item = Insert(name, parent, index);
    m_entries[index].item = item;
    return item;
}

void CChapterView::Relabel(HTREEITEM item, const CString& name) {
    m_showsLoadedRows = false;
    m_tree.SetItemText(item, name);
    size_t index = static_cast<size_t>(m_tree.GetItemData(item));
    if (index < m_entries.size()) m_entries[index].nameLossy = false;
}

std::vector<ChapterStop> CChapterView::DepthFirst() const {
    std::vector<ChapterStop> stops;
    stops.reserve(m_entries.size());
    // The next sibling of each item on the way down, to come back to.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = m_tree.GetRootItem(); item || !pending.empty();) {
        if (!item) {
            item = pending.back();
            pending.pop_back();
            continue;
        }
        HTREEITEM child = m_tree.GetChildItem(item);
        if (const ChapterEntry* entry = EntryOf(item)) stops.push_back(ChapterStop{entry, child != nullptr});
        if (child) {
            pending.push_back(m_tree.GetNextSiblingItem(item));
            item = child;
        } else {
            item = m_tree.GetNextSiblingItem(item);
        }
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
        m_tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        RECT label = {};
        if (!m_tree.GetItemRect(item, &label, TRUE)) return false;
        client = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    } else if (!IsEmpty()) {
        return false;
    }
    screen = client;
    ::ClientToScreen(m_tree.GetSafeHwnd(), &screen);
    return true;
}
