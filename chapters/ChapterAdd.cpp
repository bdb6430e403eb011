// Adding chapters, sections and sub-sections from the tree.
#include "../data/DeDatabase.h"
#include "../entry/DatabaseErrorMessage.h"
#include "../entry/DeDialog.h"
#include "ChapterCode.h"
#include "ChapterRows.h"
#include "CreateZhangjieDlg.h"
#include "ItemCodeTable.h"
#include "NewChapterCode.h"

namespace {
const char kSelectWhereToAdd[] = "请选择要添加的位置！";
const char kQuotaChapterGetsNoSubChapter[] = "存在定额的章节下,不能创建子章节!";

// Walks forward only, so any item of a level can be the start; returns `item` itself when nothing
// follows it.
HTREEITEM LastSibling(const CTreeCtrl& tree, HTREEITEM item) {
    for (HTREEITEM next = tree.GetNextSiblingItem(item); next; next = tree.GetNextSiblingItem(next)) item = next;
    return item;
}

HTREEITEM LastChild(const CTreeCtrl& tree, HTREEITEM item) {
    HTREEITEM child = tree.GetChildItem(item);
    return child ? LastSibling(tree, child) : nullptr;
}

HTREEITEM ParentOrRoot(const CTreeCtrl& tree, HTREEITEM item) {
    HTREEITEM parent = tree.GetParentItem(item);
    return parent ? parent : TVI_ROOT;
}
}  // namespace

CString CDeDialog::ChapterCodeOf(HTREEITEM item) const {
    return ItemCodeTable.CodeAt(static_cast<unsigned>(m_tree.GetItemData(item)));
}

// The new item goes to the end of its parent's children; nothing is selected,
// expanded or sorted.
HTREEITEM CDeDialog::AddChapterItem(const CString& name, HTREEITEM parent, const CString& code) {
    HTREEITEM item = m_tree.InsertItem(name, parent);
    // Append takes the item's handle, so the item must exist first. The number it returns is the
    // item's data, through which ChapterCodeOf finds the code again.
    m_tree.SetItemData(item, ItemCodeTable.Append(code, item));
    return item;
}

// The selection sets the level as well as the place: with a section selected, the new item is a
// section too.
void CDeDialog::OnAddChapter() {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        MessageBox(kSelectWhereToAdd, "定额库", MB_OK);
        return;
    }
    CCreateZhangjieDlg dialog;
    CString name;
    if (!dialog.AskChapterName(name)) return;
    AddSiblingChapter(name, selected);
}

void CDeDialog::OnAddSubChapter() {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        MessageBox(kSelectWhereToAdd, "定额库", MB_OK);
        return;
    }
    CDeDatabase& database = *g_pDeDatabase;
    CString code = ChapterCodeOf(selected);
    bool hasQuotaRows = false;
    if (!ChapterHasQuotaRows(database, kAllQuotaColumnsOfChapter, code, hasQuotaRows)) {
        ShowDatabaseError();
        return;
    }
    if (hasQuotaRows) {
        MessageBox(kQuotaChapterGetsNoSubChapter, "提示", MB_OK);
        return;
    }
    HTREEITEM firstChild = m_tree.GetChildItem(selected);
    CCreateZhangjieDlg dialog;
    CString name;
    if (!dialog.AskChapterName(name)) return;
    // With a child present, this is the same task as adding a sibling to that child, which also
    // puts the new item last.
    if (firstChild) {
        AddSiblingChapter(name, firstChild);
        return;
    }

    // The first item below the selected one, stored right behind its row.
    std::vector<CString> codes;
    if (!ReadChapterCodes(database, codes)) {
        ShowDatabaseError();
        return;
    }
    // Selected 2.0.0 asks for a section code in chapter 2; selected 2.3.0 asks for a sub-section
    // code in chapter 2, section 3.
    CString newCode = CodeLevelByContent(code) == kChapterLevel
                          ? NewSectionCode(ChapterNumberOf(code), codes)
                          : NewSubSectionCode(ChapterNumberOf(code), SectionNumberOf(code), codes);
    if (!database.InsertChapterAfter(static_cast<unsigned>(m_tree.GetItemData(selected)), newCode, name)) return;
    AddChapterItem(name, selected, newCode);
}

// A new chapter on the level of `item`, after its last sibling. Nothing is
// shown in the tree unless the row was stored.
void CDeDialog::AddSiblingChapter(const CString& name, HTREEITEM item) {
    CDeDatabase& database = *g_pDeDatabase;
    CString code = ChapterCodeOf(item);
    std::vector<CString> codes;
    if (!ReadChapterCodes(database, codes)) {
        ShowDatabaseError();
        return;
    }
    // Two items are tracked: `last` decides the parent in the tree, `reference` the row the new
    // one is stored behind. They differ only for a section whose last sibling has children.
    HTREEITEM last = LastSibling(m_tree, item);
    HTREEITEM reference = last;
    CString newCode;
    switch (CodeLevelByContent(code)) {
    case kChapterLevel:
        // Chapters go to the end of the table.
        newCode = NewChapterCode(codes);
        if (!StoreChapterRow(database, newCode, name)) {
            ShowDatabaseError();
            return;
        }
        AddChapterItem(name, TVI_ROOT, newCode);
        return;
    // With sections 2.1.0 and 2.2.0, the latter holding 2.2.1 and 2.2.2, `last` is 2.2.0 and
    // `reference` becomes 2.2.2. Storing the row right behind 2.2.0 would put the new section
    // between 2.2.0 and its own sub-sections.
    case kSectionLevel:
        // Behind the last section's sub-sections, if it has any.
        if (HTREEITEM lastChild = LastChild(m_tree, last)) reference = lastChild;
        newCode = NewSectionCode(ChapterNumberOf(code), codes);
        break;
    case kSubSectionLevel:
        newCode = NewSubSectionCode(ChapterNumberOf(code), SectionNumberOf(code), codes);
        break;
    }
    if (!database.InsertChapterAfter(static_cast<unsigned>(m_tree.GetItemData(reference)), newCode, name)) return;
    // The parent comes from `last`, not `reference`: the parent of a sub-section used as reference
    // is the last section, and the new section would end up inside it.
    AddChapterItem(name, ParentOrRoot(m_tree, last), newCode);
}
