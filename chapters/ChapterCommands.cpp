#include "ChapterCommands.h"

#include "../data/ChapterStore.h"
#include "../data/WriteTransaction.h"
#include "../framework/App.h"
#include "../res/resource.h"
#include "../rules/ChapterCode.h"
#include "../rules/ChapterName.h"
#include "../rules/NewChapterCode.h"
#include "../rules/StoredSubChapters.h"
#include "CreateZhangjieDlg.h"
#include "ModifyZhJ.h"


namespace {
const char kLibraryCaption[] = "定额库";
const char kNoticeCaption[] = "提示";
const char kSelectWhereToAdd[] = "请选择要添加的位置！";
const char kSelectToRename[] = "请选择要修改的章节！";
const char kRenameQuestion[] = "确定修改该章节吗？";
const char kSelectToDelete[] = "请选择要删除的位置！";
const char kHasContent[] = "存在节或定额条目,不能删除该章节!";
const char kDeleteQuestion[] = "确定删除该章节吗？";
const char kChapterGone[] = "该章节已被其他程序删除或修改，请重新打开定额库。";
const char kNumberTooLarge[] = "章节编号已达上限（2147483647），不能再增加章节。";

// The menu's commands that need a chapter to act on.
const UINT kItemCommands[] = {ID_ADD_SUBCHAPTER, ID_RENAME_CHAPTER, ID_DELETE_CHAPTER};
}  // namespace

void CChapterCommands::ShowFailure() { m_messages.ShowDatabaseFailure(m_database.LastError(), m_database.LastErrorCode()); }

// Failed has shown nothing yet; Refused has been told already.
bool CChapterCommands::Told(Outcome outcome) {
    if (outcome == Failed) ShowFailure();
    return outcome != Stored;
}

void CChapterCommands::ShowMenu(POINT screen) {
    CMenu menu;
    if (!menu.LoadMenu(AfxGetResourceHandle(), IDR_TREE_MENU)) return;
    HMENU popup = menu.GetSubMenu(0);
    CDeTreeCtl& tree = m_view.Tree();
    POINT point = screen;
    tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = tree.HitTest(point, &flags);
    if (item && (flags & TVHT_ONITEM)) {
        tree.SelectItem(item);
        const ChapterEntry* entry = m_view.EntryOf(item);
        if (entry && CodeLevelByContent(entry->code) == kSubSectionLevel)
            ::EnableMenuItem(popup, ID_ADD_SUBCHAPTER, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    } else if (m_view.IsEmpty()) {
        // An empty library: the first chapter is all there is to add.
        for (UINT command : kItemCommands) ::EnableMenuItem(popup, command, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    } else {
        return;
    }
    ::TrackPopupMenu(popup, 0, screen.x, screen.y, 0, m_owner.GetSafeHwnd(), nullptr);
}

void CChapterCommands::ShowMenuForSelection() {
    POINT screen = {};
    if (m_view.SelectedLabelPoint(screen)) ShowMenu(screen);
}

// Asks for a name until it is usable and the library can hold its text.
bool CChapterCommands::AskName(CString& name) {
    CCreateZhangjieDlg dialog(&m_owner);
    for (;;) {
        if (!dialog.AskChapterName(name)) return false;
        if (!dialog.HasUnrepresentableText()) return true;
        m_messages.Show(kUnrepresentableTextMessage, kNoticeCaption, MB_OK | MB_ICONSTOP);
    }
}

CChapterCommands::Outcome CChapterCommands::CheckNewCode(const CString& code) {
    long long numbers[3];
    if (ParseChapterCode(code, numbers)) return Stored;
    m_messages.Show(kNumberTooLarge, kNoticeCaption, MB_OK | MB_ICONSTOP);
    return Refused;
}

// The selected item and its entry; with no selection the text is shown.
const ChapterEntry* CChapterCommands::SelectedEntry(const char* noSelection, HTREEITEM& item) {
    item = m_view.Selected();
    if (!item) {
        m_messages.Show(noSelection, kLibraryCaption, MB_OK);
        return nullptr;
    }
    return m_view.EntryOf(item);
}

void CChapterCommands::AddChapter() {
    CString name;
    if (!m_view.Selected() && m_view.IsEmpty()) {
        if (AskName(name)) AppendChapter(name);  // the first chapter of an empty library
        return;
    }
    HTREEITEM selected = nullptr;
    const ChapterEntry* found = SelectedEntry(kSelectWhereToAdd, selected);
    if (!found) return;
    ChapterEntry entry = *found;
    if (AskName(name)) AddSibling(name, selected, entry);
}

// A chapter at the end of the table, numbered past every chapter stored:
// 1.0.0 in an empty library.
void CChapterCommands::AppendChapter(const CString& name) {
    CChapterStore store(m_database);
    CWriteTransaction change(m_database);
    std::vector<CString> codes;
    if (!change.IsActive() || !store.CodesInUse(codes)) return ShowFailure();
    CString code = NewChapterCode(codes);
    if (CheckNewCode(code) != Stored) return;
    long long key = 0;
    if (!store.Append(code, name, key) || !change.Commit()) return ShowFailure();
    m_view.Add(name, TVI_ROOT, key, code);
}

void CChapterCommands::AddSubChapter() {
    HTREEITEM selected = nullptr;
    const ChapterEntry* found = SelectedEntry(kSelectWhereToAdd, selected);
    if (!found) return;
    ChapterEntry entry = *found;
    bool hasQuotaRows = false;
    if (!CChapterStore(m_database).HasQuotaRows(entry.code, hasQuotaRows)) return ShowFailure();
    if (hasQuotaRows) {
        m_messages.Show(kQuotaChapterGetsNoSubChapter, kNoticeCaption, MB_OK);
        return;
    }
    HTREEITEM firstChild = m_view.FirstChild(selected);
    CString name;
    if (!AskName(name)) return;
    if (firstChild) {
        const ChapterEntry* child = m_view.EntryOf(firstChild);
        if (child) AddSibling(name, firstChild, ChapterEntry(*child));
        return;
    }
    // The first item below a chapter or section, stored right behind its row.
    ChapterLevel level = CodeLevelByContent(entry.code) == kChapterLevel ? kSectionLevel : kSubSectionLevel;
    CString code;
    long long key = 0;
    if (Told(InsertBehind(entry, entry.code, level, true, name, code, key))) return;
    m_view.Add(name, selected, key, code);
}

// A new chapter on the level of `item`, after its last sibling.
void CChapterCommands::AddSibling(const CString& name, HTREEITEM item, const ChapterEntry& entry) {
    ChapterLevel level = CodeLevelByContent(entry.code);
    if (level == kChapterLevel) return AppendChapter(name);
    HTREEITEM last = m_view.LastSibling(item);
    HTREEITEM reference = last;
    // A section goes behind the last section's sub-sections, if it has any.
    if (level == kSectionLevel)
        if (HTREEITEM lastChild = m_view.LastChild(last)) reference = lastChild;
    const ChapterEntry* referenceEntry = m_view.EntryOf(reference);
    if (!referenceEntry) return;
    CString code;
    long long key = 0;
    if (Told(InsertBehind(ChapterEntry(*referenceEntry), entry.code, level, false, name, code, key))) return;
    m_view.Add(name, m_view.ParentOrRoot(last), key, code);
}

// A section or sub-section behind the reference row, which must still be
// the one the tree shows, numbered past every stored code of its level in
// the chapter (and section) of `codeOf`. A first child also needs its
// parent, the reference, to hold no quota rows.
CChapterCommands::Outcome CChapterCommands::InsertBehind(const ChapterEntry& reference, const CString& codeOf,
                                                         ChapterLevel level, bool parentMustHoldNoQuotas,
                                                         const CString& name, CString& code, long long& key) {
    CChapterStore store(m_database);
    CWriteTransaction change(m_database);
    bool present = false, hasQuotaRows = false;
    long long referenceKey = 0;
    std::vector<CString> codes;
    if (!change.IsActive() || !store.LocateRow(reference.key, reference.code, referenceKey, present)) return Failed;
    if (!present) {
        m_messages.Show(kChapterGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return Refused;
    }
    if (parentMustHoldNoQuotas && !store.HasQuotaRows(reference.code, hasQuotaRows)) return Failed;
    if (hasQuotaRows) {
        m_messages.Show(kQuotaChapterGetsNoSubChapter, kNoticeCaption, MB_OK);
        return Refused;
    }
    if (!store.CodesInUse(codes)) return Failed;
    code = level == kSectionLevel ? NewSectionCode(ChapterNumberOf(codeOf), codes)
                                  : NewSubSectionCode(ChapterNumberOf(codeOf), SectionNumberOf(codeOf), codes);
    if (CheckNewCode(code) != Stored) return Refused;
    if (!store.InsertAfter(referenceKey, code, name, key) || !change.Commit()) return Failed;
    return Stored;
}

void CChapterCommands::Rename() {
    HTREEITEM selected = nullptr;
    const ChapterEntry* found = SelectedEntry(kSelectToRename, selected);
    if (!found) return;
    ChapterEntry entry = *found;
    CModifyZhJ dialog(&m_owner);
    dialog.m_strName = m_view.Label(selected);
    CString shown = dialog.m_strName;
    for (;;) {
        if (dialog.DoModal() != IDOK) return;
        if (IsBlankChapterName(dialog.m_strName)) continue;
        if (!dialog.HasUnrepresentableText()) break;
        m_messages.Show(kUnrepresentableTextMessage, kNoticeCaption, MB_OK | MB_ICONSTOP);
    }
    // A stored name the code page cannot show whole stays as stored unless retyped.
    if (m_view.LabelLossy(selected) && dialog.m_strName == shown) return;
    RenameChapter(selected, entry, dialog.m_strName);
}

// Confirms, then writes the name to the chapter's own row while it still
// holds the name the tree shows; the label changes only when that row did.
// A name another program gave it since is shown instead of overwritten.
void CChapterCommands::RenameChapter(HTREEITEM item, const ChapterEntry& entry, const CString& name) {
    if (m_messages.Show(kRenameQuestion, "修改", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    CString label = m_view.Label(item);
    CChapterStore store(m_database);
    CWriteTransaction change(m_database);
    int changed = 0;
    long long key = 0;
    bool present = false, named = false;
    CString stored;
    if (!change.IsActive() || !store.LocateRow(entry.key, entry.code, key, present)) return ShowFailure();
    if (present && !store.NameOf(key, stored, named)) return ShowFailure();
    if (present && named && stored == label && !store.Rename(key, entry.code, name, changed)) return ShowFailure();
    if (changed != 1) {
        change.Rollback();
        if (present && named && stored != label) m_view.Relabel(item, stored);
        m_messages.Show(kChapterGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!change.Commit()) return ShowFailure();
    m_view.Relabel(item, name);
}

// Only a chapter with nothing under it goes: no item in the tree, and in the
// file no quota row with its code and no row that the tree would place
// under it (the next coded row being of a deeper level).
void CChapterCommands::Delete() {
    HTREEITEM selected = nullptr;
    const ChapterEntry* found = SelectedEntry(kSelectToDelete, selected);
    if (!found) return;
    ChapterEntry entry = *found;
    CChapterStore store(m_database);
    bool hasQuotaRows = false;
    if (!store.HasQuotaRows(entry.code, hasQuotaRows)) return ShowFailure();
    if (m_view.HasChildren(selected) || hasQuotaRows) {
        m_messages.Show(kHasContent, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (m_messages.Show(kDeleteQuestion, "删除", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;

    CWriteTransaction change(m_database);
    bool present = false, hasSubChapters = false;
    long long key = 0;
    if (!change.IsActive() || !store.LocateRow(entry.key, entry.code, key, present)) return ShowFailure();
    if (!present) {
        m_messages.Show(kChapterGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!store.HasQuotaRows(entry.code, hasQuotaRows) || !HasStoredSubChapters(store, key, entry.code, hasSubChapters))
        return ShowFailure();
    if (hasQuotaRows || hasSubChapters) {
        m_messages.Show(kHasContent, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    int changed = 0;
    if (!store.Delete(key, entry.code, changed)) return ShowFailure();
    if (changed != 1) {
        change.Rollback();
        m_messages.Show(kChapterGone, kNoticeCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!change.Commit()) return ShowFailure();
    m_view.Remove(selected);
}
