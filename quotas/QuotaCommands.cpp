#include "QuotaCommands.h"

#include <cstdlib>
#include <vector>

#include "../data/ChapterStore.h"
#include "../data/QuotaStore.h"
#include "../data/WriteTransaction.h"
#include "../rules/StoredSubChapters.h"
#include "../rules/UnitCatalogue.h"
#include "CheckQuotaFields.h"
#include "DeDataDlg.h"

namespace {
const char kNoticeCaption[] = "提示";
const char kDeleteQuestion[] = "确认删除该定额";
const char kDeleteManyQuestion[] = "确认删除选中的 %d 条定额？";
const char kDeleteCaption[] = "删除";
const char kChapterGone[] = "该章节已被其他程序删除或修改，请重新打开定额库。";
const char kQuotaGone[] = "该定额已被其他程序删除或修改，请重新打开定额库。";

long long AsNumber(const CString& digits) { return _atoi64(digits); }
}  // namespace

void CQuotaCommands::ShowFailure() { m_messages.ShowDatabaseFailure(m_database.LastError(), m_database.LastErrorCode()); }

void CQuotaCommands::ShowChapter(const ChapterRef* chapter, bool hasSubChapters) {
    CQuotaRows rows = m_view.TakeSpareRows();
    // A read that fails midway is told, and shows nothing rather than part
    // of the chapter as if it were all of it.
    bool read = ReadChapter(chapter, hasSubChapters, rows);
    if (!read) rows.Clear();
    m_view.Show(std::move(rows));
    if (!read) ShowFailure();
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
// into the chapter shown and into its place in the list. A refusal or a failure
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
        // Another window may have given the chapter a sub-chapter since the
        // list was shown: an item under it would be stored out of sight.
        bool hasSubChapters = false;
        CChapterStore chapters(m_database);
        if (!HasStoredSubChapters(chapters, chapterKey, chapter.code, hasSubChapters)) {
            ShowFailure();
            continue;
        }
        if (hasSubChapters) {
            m_messages.Show(kHasSubChapterMessage, kNoticeCaption, MB_OK);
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
        m_view.Insert(row);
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

// Changes the selected row itself, in the chapter shown, while it still
// holds what the list shows. Only the fields the user changed are written,
// so a stored text that the list can only show with '?' stays as it was
// unless it is retyped. A new number must be new to the whole library.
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
        CQuotaStore store(m_database);
        if (!change.IsActive()) {
            ShowFailure();
            continue;
        }
        if (edit.number) {
            QuotaRecord existing;
            if (!store.FindQuota(dialog.m_denumber, existing)) {
                ShowFailure();
                continue;
            }
            if (!existing.m_strNumber.IsEmpty() && _atoi64(existing.m_strRowKey) != row.key) {
                m_messages.Show(kDuplicateNumberMessage, kNoticeCaption, MB_OK);
                continue;
            }
        }
        int changed = 0;
        if (!store.Update(row.key, chapter->code, m_view.Shown(index), edit, changed)) {
            ShowFailure();
            continue;
        }
        if (changed != 1) {
            change.Rollback();
            ShowStoredRow(index, row.key, *chapter);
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

// After a refusal the list shows the row as the file holds it now, or
// leaves it out when it is gone.
void CQuotaCommands::ShowStoredRow(int index, long long key, const ChapterRef& chapter) {
    CQuotaRows stored;
    if (CQuotaStore(m_database).LoadRow(key, chapter.code, stored)) m_view.ShowStored(index, stored);
}

// Deletes the selected rows themselves, in the chapter shown, after one
// question and in one write transaction. A row another program changed or
// removed is refused and told, and stays in the list; the others are
// deleted, and only they leave the list.
void CQuotaCommands::Delete(const ChapterRef* chapter) {
    std::vector<int> selected;
    std::vector<long long> keys;
    for (int index : m_view.SelectedIndexes()) {
        QuotaRow row;
        if (!m_view.RowAt(index, row)) continue;
        selected.push_back(index);
        keys.push_back(row.key);
    }
    if (selected.empty() || !chapter) return;
    CString question = kDeleteQuestion;
    if (selected.size() > 1) question.Format(kDeleteManyQuestion, static_cast<int>(selected.size()));
    if (m_messages.Show(question, kDeleteCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;

    CWriteTransaction change(m_database);
    if (!change.IsActive()) return ShowFailure();
    CQuotaStore store(m_database);
    std::vector<int> deleted;
    for (size_t i = 0; i < keys.size(); ++i) {
        int changed = 0;
        if (!store.Delete(keys[i], chapter->code, changed)) return ShowFailure();
        if (changed > 1) {
            // More than the row itself: nothing of it is kept.
            change.Rollback();
            m_messages.Show(kQuotaGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
            return;
        }
        if (changed == 1) deleted.push_back(selected[i]);
    }
    bool refused = deleted.size() < keys.size();
    if (deleted.empty()) {
        change.Rollback();
    } else {
        if (!change.Commit()) return ShowFailure();
        m_view.Remove(deleted);
    }
    if (refused) m_messages.Show(kQuotaGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
}
