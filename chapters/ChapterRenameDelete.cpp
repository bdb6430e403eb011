// Renaming and deleting the selected chapter.
#include "../data/DeDatabase.h"
#include "../entry/DatabaseErrorMessage.h"
#include "../entry/DeDialog.h"
#include "ChapterName.h"
#include "ChapterRows.h"
#include "ModifyZhJ.h"

void CDeDialog::OnRenameChapter() {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        MessageBox("请选择要修改的章节！", "定额库", MB_OK);
        return;
    }
    CModifyZhJ dialog(this);
    dialog.m_strName = m_tree.GetItemText(selected);
    // A blank name opens the dialog again; cancelling is the only way out without a name that has
    // some other character than a space.
    do {
        if (dialog.DoModal() != IDOK) return;
    } while (IsBlankChapterName(dialog.m_strName));
    RenameChapter(dialog.m_strName);
}

// The label changes only when the row did.
void CDeDialog::RenameChapter(const CString& name) {
    // The selection is read again here, because this method gets only the name and takes the item
    // and its code from the tree.
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) return;
    if (MessageBox("确定修改该章节吗？", "修改", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    CDeDatabase& database = *g_pDeDatabase;
    // The row is found by its code, so the item's place in the tree plays no part in what is
    // written.
    if (!RenameChapterRows(database, ChapterCodeOf(selected), name)) {
        ShowDatabaseError();
        return;
    }
    m_tree.SetItemText(selected, name);
}

// Only a leaf without quota rows goes, and its item only when its row did.
void CDeDialog::OnDeleteChapter() {
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        MessageBox("请选择要删除的位置！", "定额库", MB_OK);
        return;
    }
    CDeDatabase& database = *g_pDeDatabase;
    CString code = ChapterCodeOf(selected);
    // Sub-chapters are looked for in the tree, quota rows in the database; either one blocks the
    // deletion.
    bool hasChild = m_tree.ItemHasChildren(selected) != FALSE;
    bool hasQuotaRows = false;
    // A failed query ends the command, since hasQuotaRows would still be false and the chapter
    // would pass for an empty one.
    if (!ChapterHasQuotaRows(database, kQuotaNumbersOfChapter, code, hasQuotaRows)) {
        ShowDatabaseError();
        return;
    }
    if (hasChild || hasQuotaRows) {
        MessageBox("存在节或定额条目,不能删除该章节!", "提示", MB_OK | MB_ICONSTOP);
        return;
    }
    if (MessageBox("确定删除该章节吗？", "删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    if (!DeleteChapterRows(database, code)) {
        ShowDatabaseError();
        return;
    }
    m_tree.DeleteItem(selected);
}
