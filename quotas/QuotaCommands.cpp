// The quota commands of the quota library window: add, copy, modify, delete.
//
// A change is shown in the list only once the library has kept it. When a
// statement fails, the user is told the database's own reason and the edit
// dialog opens again with what was typed, as after a failed check.
#include <cstdlib>

#include "../chapters/ItemCodeTable.h"
#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "../entry/DatabaseErrorMessage.h"
#include "../entry/DeDialog.h"
#include "CheckQuotaFields.h"
#include "DeDataDlg.h"
#include "QuotaLookup.h"
#include "QuotaRecord.h"

namespace {
const char kNoticeCaption[] = "提示";
const char kHasSubChapterMessage[] = "该章节下有下一级子章节,\n不能增加定额!";
const char kDuplicateNumberMessage[] = "定额编号重复！";
const char kDeleteQuestion[] = "确认删除该定额";
const char kDeleteCaption[] = "删除";

const char kInsertQuota[] = "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)";
const char kDeleteQuotaInChapter[] = "DELETE FROM [ysdek] WHERE denumber = ? AND sura = ?";

void ShowNotice(const CWnd& owner, const char* text) { owner.MessageBox(text, kNoticeCaption, MB_OK); }

// The chapter whose list is shown: the tree's selected item.
bool SelectedChapterCode(const CTreeCtrl& tree, CString& code) {
    HTREEITEM item = tree.GetSelectedItem();
    if (!item) return false;
    unsigned index = static_cast<unsigned>(tree.GetItemData(item));
    if (index >= ItemCodeTable.Size()) return false;
    code = ItemCodeTable.CodeAt(index);
    return true;
}

void LoadRowIntoDialog(const CListCtrl& list, int row, CDeDataDlg& dialog) {
    dialog.m_denumber = list.GetItemText(row, 0);
    dialog.m_fxname = list.GetItemText(row, 1);
    dialog.m_danw = list.GetItemText(row, 2);
    dialog.m_calcunit = list.GetItemText(row, 3);
}

void WriteRowTexts(const CListCtrl& list, int row, const CDeDataDlg& dialog, const CString& unitName) {
    list.SetItemText(row, 0, dialog.m_denumber);
    list.SetItemText(row, 1, dialog.m_fxname);
    list.SetItemText(row, 2, dialog.m_danw);
    list.SetItemText(row, 3, unitName);
}

long long AsNumber(const CString& digits) { return _atoi64(digits); }

bool InsertQuota(const CDeDataDlg& dialog, const CString& chapterCode) {
    return g_pDeDatabase->Execute(kInsertQuota, {dialog.m_denumber, dialog.m_fxname, dialog.m_danw,
                                                 AsNumber(dialog.m_calcunit), chapterCode});
}

bool UpdateQuota(const CDeDataDlg& dialog, const CString& keyName, const CString& rowKey) {
    CString sql = "UPDATE [ysdek] SET denumber = ?, fxname = ?, danw = ?, unitcode = ? WHERE " +
                  QuoteIdentifier(keyName) + " = ?";
    return g_pDeDatabase->Execute(sql, {dialog.m_denumber, dialog.m_fxname, dialog.m_danw,
                                        AsNumber(dialog.m_calcunit), AsNumber(rowKey)});
}

// Add and copy: checks 1 to 4, then the number must be new to the whole
// library; the row goes into the chapter shown and at the end of the list.
void RunInsertDialog(const CWnd& owner, const CTreeCtrl& tree, const CListCtrl& list, CDeDataDlg& dialog,
                     const char* badUnitMessage) {
    while (dialog.DoModal() == IDOK) {
        CString message;
        if (!CheckQuotaFields(dialog, badUnitMessage, message)) {
            ShowNotice(owner, message);
            continue;
        }
        QuotaRecord existing;
        if (!g_pDeDatabase || !g_pDeDatabase->FindQuota(dialog.m_denumber, existing)) {
            ShowDatabaseError();
            continue;
        }
        if (!existing.m_strNumber.IsEmpty()) {
            ShowNotice(owner, kDuplicateNumberMessage);
            continue;
        }
        CString chapterCode;
        if (!SelectedChapterCode(tree, chapterCode)) return;
        CString unitName = dialog.m_calcunit;
        dialog.CalcUnitToCode();
        bool stored = InsertQuota(dialog, chapterCode);
        dialog.m_calcunit = unitName;
        if (!stored) {
            ShowDatabaseError();
            continue;
        }
        WriteRowTexts(list, list.InsertItem(list.GetItemCount(), dialog.m_denumber), dialog, unitName);
        return;
    }
}
}  // namespace

void CDeDialog::OnAddQuota() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (!item) return;
    if (m_tree.ItemHasChildren(item)) {
        ShowNotice(*this, kHasSubChapterMessage);
        return;
    }
    CDeDataDlg dialog(this);
    RunInsertDialog(*this, m_tree, m_list, dialog, kAddBadUnitMessage);
}

void CDeDialog::OnCopyQuota() {
    int row = m_list.GetFirstSelectedItem();
    if (row < 0) return;
    CDeDataDlg dialog(this);
    LoadRowIntoDialog(m_list, row, dialog);
    RunInsertDialog(*this, m_tree, m_list, dialog, kEditBadUnitMessage);
}

// Changes the selected item: the row with the old number in the chapter whose
// list is shown, not one with the same number elsewhere. The new number is
// not looked up, so it may be one that another item carries.
void CDeDialog::OnModifyQuota() {
    int row = m_list.GetFirstSelectedItem();
    CString chapterCode;
    if (row < 0 || !SelectedChapterCode(m_tree, chapterCode)) return;
    CDeDataDlg dialog(this);
    LoadRowIntoDialog(m_list, row, dialog);
    CString oldNumber = dialog.m_denumber;
    while (dialog.DoModal() == IDOK) {
        CString message;
        if (!CheckQuotaFields(dialog, kEditBadUnitMessage, message)) {
            ShowNotice(*this, message);
            continue;
        }
        CString keyName;
        QuotaRecord target;
        if (!g_pDeDatabase || !g_pDeDatabase->LearnRowKeyName(schema::kQuotaTable, keyName) ||
            !FindQuotaInChapter(*g_pDeDatabase, oldNumber, chapterCode, target)) {
            ShowDatabaseError();
            continue;
        }
        if (target.m_strRowKey.IsEmpty()) return;  // no complete row carries the old number
        CString unitName = dialog.m_calcunit;
        dialog.CalcUnitToCode();
        bool stored = UpdateQuota(dialog, keyName, target.m_strRowKey);
        dialog.m_calcunit = unitName;
        if (!stored) {
            ShowDatabaseError();
            continue;
        }
        WriteRowTexts(m_list, row, dialog, unitName);
        return;
    }
}

// Deletes the selected item's number from the chapter whose list is shown,
// and every list row that carried it, since all of them are gone.
void CDeDialog::OnDeleteQuota() {
    int row = m_list.GetFirstSelectedItem();
    CString chapterCode;
    if (row < 0 || !SelectedChapterCode(m_tree, chapterCode)) return;
    if (MessageBox(kDeleteQuestion, kDeleteCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    CString number = m_list.GetItemText(row, 0);
    if (!g_pDeDatabase || !g_pDeDatabase->Execute(kDeleteQuotaInChapter, {number, chapterCode})) {
        ShowDatabaseError();
        return;
    }
    for (int i = m_list.GetItemCount() - 1; i >= 0; --i)
        if (m_list.GetItemText(i, 0) == number) m_list.DeleteItem(i);
}
