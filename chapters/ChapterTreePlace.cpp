/*
 * Carries the user's place in the tree across a reload, when every item is destroyed and made
 * anew. Capture turns item handles into chapter codes while the old items still exist; Restore
 * looks the codes up among the new entries and has the view insert the items it needs. Restore
 * expands first, then selects, then scrolls, because each step can move what the one before it
 * left in view.
 */
#include "ChapterTreePlace.h"

#include <string>
#include <unordered_map>

#include "ChapterView.h"

namespace {
// Every item, parents before their children.
template <class Visit>
void ForEachItem(const CDeTreeCtl& tree, Visit visit) {
    // An explicit stack instead of recursion. Siblings come out last first; only the order of
    // parent before child is kept.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) pending.push_back(item);
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        visit(item);
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) pending.push_back(child);
    }
}

// The item's code and those of its ancestors, nearest first.
std::vector<CString> CodePath(const CChapterView& view, HTREEITEM item) {
    std::vector<CString> codes;
    // Starting from a null item gives an empty path, which later finds nothing to select or scroll
    // to.
    for (; item; item = view.Tree().GetParentItem(item))
        if (const ChapterEntry* entry = view.EntryOf(item)) codes.push_back(entry->code);
    return codes;
}

using EntriesByCode = std::unordered_map<std::string, const ChapterEntry*>;

// The first entry of a code wins: a damaged library may carry one twice.
EntriesByCode MapEntries(const CChapterView& view) {
    // The map points into the view's entries. That holds during Restore, because inserting items
    // fills in their handles but adds no entries.
    EntriesByCode entries;
    entries.reserve(view.Entries().size());
    for (const ChapterEntry& entry : view.Entries())
        if (!entry.removed) entries.emplace(entry.code.GetString(), &entry);
    return entries;
}

// Null when the code has gone; otherwise the view inserts the item if it is still waiting, along
// with the groups above it.
HTREEITEM ItemOfCode(CChapterView& view, const EntriesByCode& entries, const CString& code) {
    auto found = entries.find(code.GetString());
    return found == entries.end() ? nullptr : view.ItemFor(*found->second);
}

HTREEITEM NearestThere(CChapterView& view, const EntriesByCode& entries, const std::vector<CString>& path) {
    // With the path 1.2.3, 1.2.0, 1.0.0 and 1.2.3 gone, the result is the item of 1.2.0.
    for (const CString& code : path)
        if (HTREEITEM item = ItemOfCode(view, entries, code)) return item;
    return nullptr;
}
}  // namespace

CChapterTreePlace CChapterTreePlace::Capture(const CChapterView& view) {
    CChapterTreePlace place;
    const CDeTreeCtl& tree = view.Tree();
    ForEachItem(tree, [&](HTREEITEM item) {
        if (!(tree.SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED)) return;
        if (const ChapterEntry* entry = view.EntryOf(item)) place.m_expanded.push_back(entry->code);
    });
    place.m_selected = CodePath(view, view.Selected());
    place.m_firstVisible = CodePath(view, tree.GetNextItem(nullptr, TVGN_FIRSTVISIBLE));
    return place;
}

void CChapterTreePlace::Restore(CChapterView& view) const {
    const CDeTreeCtl& tree = view.Tree();
    EntriesByCode entries = MapEntries(view);
    for (const CString& code : m_expanded) {
        HTREEITEM item = ItemOfCode(view, entries, code);
        if (!item) continue;
        view.FirstChild(item);  // its children, before it opens
        tree.SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
    // A null result clears the selection.
    tree.SelectItem(NearestThere(view, entries, m_selected));
    // After the selection, which scrolls to show itself.
    if (HTREEITEM first = NearestThere(view, entries, m_firstVisible))
        tree.SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(first));
}
