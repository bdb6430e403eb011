// Loading and sorting the chapter tree.
#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "../framework/Controls.h"
#include "ChapterCode.h"
#include "ItemCodeTable.h"
#include "NaturalCompare.h"

namespace {
// Rows in row-key order: the order carries the hierarchy. ORDER BY 1 sorts by
// the row key without knowing its name.
const char kAllChapters[] = "SELECT * FROM [index] ORDER BY 1";

int CALLBACK CompareItemTexts(LPARAM first, LPARAM second, LPARAM treeHandle) {
    const CTreeCtrl& tree = *reinterpret_cast<const CTreeCtrl*>(treeHandle);
    CString a = tree.GetItemText(ItemCodeTable.ItemAt(static_cast<unsigned>(first)));
    CString b = tree.GetItemText(ItemCodeTable.ItemAt(static_cast<unsigned>(second)));
    return NaturalCompare(a, b);
}

void SortChildren(CTreeCtrl& tree, HTREEITEM parent) {
    TVSORTCB sort = {};
    sort.hParent = parent;
    sort.lpfnCompare = &CompareItemTexts;
    sort.lParam = reinterpret_cast<LPARAM>(&tree);
    tree.SortChildrenCB(&sort);
    HTREEITEM first = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
    for (HTREEITEM child = first; child; child = tree.GetNextSiblingItem(child))
        SortChildren(tree, child);
}
}  // namespace

bool CDeDatabase::LoadChapterTree(CTreeCtrl& tree) {
    if (!m_pRecordset || !m_pRecordset2) return false;
    tree.DeleteAllItems();
    ItemCodeTable.Clear();

    HTREEITEM lastChapter = TVI_ROOT;
    HTREEITEM lastSection = TVI_ROOT;
    CRecordset& rows = *m_pRecordset;
    bool readable = OpenRecordset(&rows, kAllChapters);
    while (readable && !rows.IsEOF()) {
        CString code, name;
        bool codeNull = false, nameNull = false;
        if (!rows.GetText(schema::kCode, code, codeNull) || !rows.GetText(schema::kChapterName, name, nameNull)) break;
        if (!codeNull) {
            HTREEITEM item = nullptr;
            switch (CodeLevelBySuffix(code)) {
            case kChapterLevel:
                item = tree.InsertItem(name, TVI_ROOT);
                lastChapter = lastSection = item;
                break;
            case kSectionLevel:
                item = tree.InsertItem(name, lastChapter);
                lastSection = item;
                break;
            case kSubSectionLevel:
                item = tree.InsertItem(name, lastSection);
                break;
            }
            tree.SetItemData(item, ItemCodeTable.Append(code, item));
        }
        readable = rows.MoveNext();
    }
    rows.Close();
    SortChapterTree(tree);
    return true;
}

void CDeDatabase::SortChapterTree(CTreeCtrl& tree) {
    if (!m_pRecordset) return;
    SortChildren(tree, TVI_ROOT);
}
