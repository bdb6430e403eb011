// Loading and sorting the chapter tree.
#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "../framework/Controls.h"
#include "ChapterCode.h"
#include "ItemCodeTable.h"
#include "NaturalCompare.h"

#include <vector>

namespace {
// Rows in row-key order: the order carries the hierarchy. ORDER BY 1 sorts by
// the row key without knowing its name.
const char kAllChapters[] = "SELECT * FROM [index] ORDER BY 1";

// Labels by item data value: the comparison reads them from here instead of
// asking the tree for two texts at every step of the sort.
using Labels = std::vector<CString>;

int CALLBACK CompareLabels(LPARAM first, LPARAM second, LPARAM labels) {
    const Labels& texts = *reinterpret_cast<const Labels*>(labels);
    return NaturalCompare(texts.at(static_cast<size_t>(first)), texts.at(static_cast<size_t>(second)));
}

// Sorts the children of `parent`, then, depth first, those of each child.
void SortChildren(CTreeCtrl& tree, HTREEITEM parent, const Labels& labels) {
    HTREEITEM first = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
    if (!first) return;
    TVSORTCB sort = {};
    sort.hParent = parent;
    sort.lpfnCompare = &CompareLabels;
    sort.lParam = reinterpret_cast<LPARAM>(&labels);
    tree.SortChildrenCB(&sort);
    first = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
    for (HTREEITEM child = first; child; child = tree.GetNextSiblingItem(child))
        SortChildren(tree, child, labels);
}

// The last child of `parent`, with its data value set in the same request.
HTREEITEM InsertChapterItem(CTreeCtrl& tree, const CString& name, HTREEITEM parent, unsigned data) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(name.GetString());
    insert.item.lParam = static_cast<LPARAM>(data);
    return reinterpret_cast<HTREEITEM>(tree.SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}
}  // namespace

bool CDeDatabase::LoadChapterTree(CTreeCtrl& tree) {
    if (!m_pRecordset || !m_pRecordset2) return false;
    tree.DeleteAllItems();
    ItemCodeTable.Clear();

    HTREEITEM lastChapter = TVI_ROOT;
    HTREEITEM lastSection = TVI_ROOT;
    Labels labels;
    CRecordset& rows = *m_pRecordset;
    bool readable = OpenRecordset(&rows, kAllChapters);
    while (readable && !rows.IsEOF()) {
        CString code, name;
        bool codeNull = false, nameNull = false;
        if (!rows.GetText(schema::kCode, code, codeNull) || !rows.GetText(schema::kChapterName, name, nameNull)) break;
        if (!codeNull) {
            // The entry appended next gets this index.
            unsigned data = ItemCodeTable.Size();
            HTREEITEM item = nullptr;
            switch (CodeLevelBySuffix(code)) {
            case kChapterLevel:
                item = InsertChapterItem(tree, name, TVI_ROOT, data);
                lastChapter = lastSection = item;
                break;
            case kSectionLevel:
                item = InsertChapterItem(tree, name, lastChapter, data);
                lastSection = item;
                break;
            case kSubSectionLevel:
                item = InsertChapterItem(tree, name, lastSection, data);
                break;
            }
            ItemCodeTable.Append(code, item);
            labels.push_back(name);
        }
        readable = rows.MoveNext();
    }
    rows.Close();
    if (m_pRecordset) SortChildren(tree, TVI_ROOT, labels);
    return true;
}

// Sorts every level of the tree by the items' labels as the tree shows them.
void CDeDatabase::SortChapterTree(CTreeCtrl& tree) {
    if (!m_pRecordset) return;
    Labels labels;
    for (unsigned i = 0; i < ItemCodeTable.Size(); ++i) labels.push_back(tree.GetItemText(ItemCodeTable.ItemAt(i)));
    SortChildren(tree, TVI_ROOT, labels);
}
