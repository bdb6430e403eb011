#pragma once
// The quota commands of one window: filling the list for the chosen chapter,
// and adding, copying, modifying and deleting quota items. Rows are found by
// their row key, every change is checked and written in one write
// transaction, and the list changes only when the file did.
#include "../data/ChapterRow.h"
#include "../data/DeDatabase.h"
#include "../framework/UserMessages.h"
#include "../framework/Wnd.h"
#include "QuotaView.h"

class CDeDataDlg;

class CQuotaCommands {
public:
    CQuotaCommands(CWnd& owner, CQuotaView& view, CDeDatabase& database, IUserMessages& messages)
        : m_owner(owner), m_view(view), m_database(database), m_messages(messages) {}

    // `chapter` is the chapter selected in the tree, null when none is.
    // Only a chapter without sub-chapters shows rows.
    void ShowChapter(const ChapterRef* chapter, bool hasSubChapters);
    // The rows the list shows for that chapter; false when the read failed,
    // with what was read so far in `rows`.
    bool ReadChapter(const ChapterRef* chapter, bool hasSubChapters, CQuotaRows& rows);
    void Add(const ChapterRef* chapter, bool hasSubChapters);
    void Copy(const ChapterRef* chapter);
    void Modify(const ChapterRef* chapter);
    void Delete(const ChapterRef* chapter);

private:
    void RunInsertDialog(CDeDataDlg& dialog, const ChapterRef& chapter, const char* badUnitMessage);
    bool FieldsAccepted(const CDeDataDlg& dialog, const char* badUnitMessage);
    void ShowStoredRow(int index, long long key, const ChapterRef& chapter);
    void ShowFailure();

    CWnd& m_owner;
    CQuotaView& m_view;
    CDeDatabase& m_database;
    IUserMessages& m_messages;
};
