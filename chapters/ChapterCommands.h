#pragma once
// The chapter commands of one window: the tree's context menu, adding
// chapters and sub-chapters, renaming and deleting. Every change is checked
// against the file and written in one write transaction; the tree changes
// only when the file did.
#include "../data/DeDatabase.h"
#include "../framework/UserMessages.h"
#include "../framework/Wnd.h"
#include "../rules/ChapterCode.h"
#include "ChapterView.h"

class CChapterCommands {
public:
    CChapterCommands(CWnd& owner, CChapterView& view, CDeDatabase& database, IUserMessages& messages)
        : m_owner(owner), m_view(view), m_database(database), m_messages(messages) {}

    // The tree's menu at a point of the screen: selects the item there and
    // offers the four commands (on an empty tree only 增加章节); nothing
    // when the point misses every item of a tree that has some.
    void ShowMenu(POINT screen);
    // The menu key: the menu for the selected chapter, at its label.
    void ShowMenuForSelection();
    void AddChapter();
    void AddSubChapter();
    void Rename();
    void Delete();

private:
    enum Outcome { Stored, Refused, Failed };
    const ChapterEntry* SelectedEntry(const char* noSelection, HTREEITEM& item);
    void AddSibling(const CString& name, HTREEITEM item, const ChapterEntry& entry);
    void AppendChapter(const CString& name);
    Outcome InsertBehind(const ChapterEntry& reference, const CString& codeOf, ChapterLevel level,
                         bool parentMustHoldNoQuotas, const CString& name, CString& code, long long& key);
    Outcome CheckNewCode(const CString& code);
    void RenameChapter(HTREEITEM item, const ChapterEntry& entry, const CString& name);
    bool AskName(CString& name);
    bool Told(Outcome outcome);
    void ShowFailure();

    CWnd& m_owner;
    CChapterView& m_view;
    CDeDatabase& m_database;
    IUserMessages& m_messages;
};
