#include "QuotaCommands.h"

#include <cstdlib>

#include "../data/ChapterStore.h"
#include "../data/QuotaStore.h"
#include "../data/WriteTransaction.h"
#include "CheckQuotaFields.h"
#include "DeDataDlg.h"
#include "UnitCatalogue.h"

namespace {
const char kNoticeCaption[] = "提示";
const char kHasSubChapterMessage[] = "该章节下有下一级子章节,\n不能增加定额!";
const char kDuplicateNumberMessage[] = "定额编号重复！";
const char kDeleteQuestion[] = "确认删除该定额";
const char kDeleteCaption[] = "删除";
const char kChapterGone[] = "该章节已被其他程序删除或修改，请重新打开定额库。";
const char kQuotaGone[] = "该定额已被其他程序删除或修改，请重新打开定额库。";

long long AsNumber(const CString& digits) { return _atoi64(digits); }
}  // namespace

void CQuotaCommands::ShowFailure() { m_messages.ShowDatabaseFailure(m_database.LastError(), m_database.LastErrorCode()); }

void CQuotaCommands::ShowChapter(const ChapterRef* chapter, bool hasSubChapters) {
    CQuotaRows rows;
    // A read that fails shows what it read so far, as an empty list at worst.
    ReadChapter(chapter, hasSubChapters, rows);
    m_view.Show(std::move(rows));
}

bool CQuotaCommands::ReadChapter(const ChapterRef* chapter, bool hasSubChapters, CQuotaRows& rows) {
    rows.Clear();
    // Only a chapter without sub-chapters holds quota rows.
    if (!chapter || hasSubChapters) return true;
    return CQuotaStore(m_database).LoadChapter(chapter->code, rows);
}

// Checks 1 to 4 of the fields, then that the library can hold every text as
// typed; the message of the first failure is shown.
bool CQuotaCommands::FieldsAccepted(const CDeDataDlg& dialog, const char* badUnitMessage) {
    CString message;
    if (!CheckQuotaFields(dialog, badUnitMessage, message)) {
        m_messages.Show(message, kNoticeCaption, MB_OK);
        return false;
    }
    if (dialog.HasUnrepresentableText()) {
        m_messages.Show(kUnrepresentableTextMessage, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Add and copy: the number must be new to the whole library and the chapter
// still there, both read in the transaction that stores the row; the row goes
// into the chapter shown and to the end of the list. A refusal or a failure
// opens the dialog again with what was typed.
void CQuotaCommands::RunInsertDialog(CDeDataDlg& dialog, const ChapterRef& chapter, const char* badUnitMessage) {
    while (dialog.DoModal() == IDOK) {
        if (!FieldsAccepted(dialog, badUnitMessage)) continue;
        CString unitCode = UnitCodeFromName(dialog.m_calcunit);
        CWriteTransaction change(m_database);
        bool chapterThere = false;
        long long chapterKey = 0;
        if (!change.IsActive() ||
            !CChapterStore(m_database).LocateRow(chapter.key, chapter.code, chapterKey, chapterThere)) {
            ShowFailure();
            continue;
        }
        if (!chapterThere) {
            m_messages.Show(kChapterGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
            return;
        }
        CQuotaStore store(m_database);
        QuotaRecord existing;
        if (!store.FindQuota(dialog.m_denumber, existing)) {
            ShowFailure();
            continue;
        }
        if (!existing.m_strNumber.IsEmpty()) {
            m_messages.Show(kDuplicateNumberMessage, kNoticeCaption, MB_OK);
            continue;
        }
        QuotaRow row;
        if (!store.Insert(dialog.m_denumber, dialog.m_fxname, dialog.m_danw, AsNumber(unitCode), chapter.code, row.key) ||
            !change.Commit()) {
            ShowFailure();
            continue;
        }
        row.number = dialog.m_denumber;
        row.name = dialog.m_fxname;
        row.unit = dialog.m_danw;
        row.unitCode = unitCode;
        m_view.Append(row);
        return;
    }
}

void CQuotaCommands::Add(const ChapterRef* chapter, bool hasSubChapters) {
    if (!chapter) return;
    if (hasSubChapters) {
        m_messages.Show(kHasSubChapterMessage, kNoticeCaption, MB_OK);
        return;
    }
    CDeDataDlg dialog(&m_owner);
    RunInsertDialog(dialog, *chapter, kAddBadUnitMessage);
}

void CQuotaCommands::Copy(const ChapterRef* chapter) {
    QuotaRow source;
    if (!m_view.RowAt(m_view.SelectedIndex(), source) || !chapter) return;
    CDeDataDlg dialog(&m_owner);
    CString texts[QuotaRow::FieldCount];
    m_view.Texts(source, texts);
    dialog.LoadTexts(texts);
    RunInsertDialog(dialog, *chapter, kEditBadUnitMessage);
}

// Changes the selected row itself, in the chapter shown. Only the fields the
// user changed are written, so a stored text that the list can only show
// with '?' stays as it was unless it is retyped. The new number is not
// looked up: another item may carry it.
void CQuotaCommands::Modify(const ChapterRef* chapter) {
    int index = m_view.SelectedIndex();
    QuotaRow row;
    if (!m_view.RowAt(index, row) || !chapter) return;
    CString shown[QuotaRow::FieldCount];
    m_view.Texts(row, shown);
    CDeDataDlg dialog(&m_owner);
    dialog.LoadTexts(shown);
    while (dialog.DoModal() == IDOK) {
        if (!FieldsAccepted(dialog, kEditBadUnitMessage)) continue;
        CString unitCode = UnitCodeFromName(dialog.m_calcunit);
        long long unitNumber = AsNumber(unitCode);
        QuotaChange edit;
        if (dialog.m_denumber != shown[QuotaRow::Number]) edit.number = &dialog.m_denumber;
        if (dialog.m_fxname != shown[QuotaRow::Name]) edit.name = &dialog.m_fxname;
        if (dialog.m_danw != shown[QuotaRow::Unit]) edit.unit = &dialog.m_danw;
        if (dialog.m_calcunit != shown[QuotaRow::UnitCode]) edit.unitCode = &unitNumber;

        CWriteTransaction change(m_database);
        int changed = 0;
        if (!change.IsActive() || !CQuotaStore(m_database).Update(row.key, chapter->code, edit, changed)) {
            ShowFailure();
            continue;
        }
        if (changed != 1) {
            change.Rollback();
            m_messages.Show(kQuotaGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
            return;
        }
        if (!change.Commit()) {
            ShowFailure();
            continue;
        }
        // What was written is now shown whole; the rest stays as it was read.
        const CString* written[QuotaRow::FieldCount] = {edit.number, edit.name, edit.unit,
                                                        edit.unitCode ? &unitCode : nullptr};
        m_view.Replace(index, written);
        return;
    }
}

// Deletes the selected row itself, in the chapter shown.
void CQuotaCommands::Delete(const ChapterRef* chapter) {
    int index = m_view.SelectedIndex();
    QuotaRow selected;
    if (!m_view.RowAt(index, selected) || !chapter) return;
    long long key = selected.key;
    if (m_messages.Show(kDeleteQuestion, kDeleteCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    CWriteTransaction change(m_database);
    int changed = 0;
    if (!change.IsActive() || !CQuotaStore(m_database).Delete(key, chapter->code, changed)) return ShowFailure();
    if (changed != 1) {
        change.Rollback();
        m_messages.Show(kQuotaGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!change.Commit()) return ShowFailure();
    m_view.Remove(index);
}
