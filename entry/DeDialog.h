#pragma once
// The quota library window: the chapter tree on the left, the quota items of
// the selected chapter on the right, four buttons under the list, the find
// field above them. It owns
// everything that belongs to one open library: the session, the two views,
// their commands and the layout; it routes each message to one of them and
// owns the message boxes they show.
#include <memory>

#include "../chapters/ChapterCommands.h"
#include "../chapters/ChapterView.h"
#include "../chapters/DeTreeCtl.h"
#include "../data/DeDatabase.h"
#include "../framework/CString.h"
#include "../framework/Dialog.h"
#include "../framework/KeyBindings.h"
#include "../framework/MessageRoute.h"
#include "../framework/UserMessages.h"
#include "../framework/WindowIcon.h"
#include "../quotas/DeListCtrl.h"
#include "../quotas/QuotaCommands.h"
#include "../quotas/QuotaView.h"
#include "FindBar.h"
#include "LibraryRefresh.h"
#include "WindowLayout.h"

class CDeDialog : public CDialog, private IUserMessages {
public:
    CDeDialog(const CString& path, const CString& dir, CWnd* parent);
    // The library already read into a session of its own (an Access file,
    // which the window only shows).
    CDeDialog(const CString& path, const CString& dir, CWnd* parent, std::unique_ptr<CDbConnection> opened);
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeDialog; }
    static const CRuntimeClass classCDeDialog;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Window layout
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void KeepMinimumSize();
    void ShowSizeGrip(UINT type);

    // A library that can only be read refuses every changing command, with one message.
    bool RefusedAsReadOnly();

    // Keys
    bool IsTextEditingKey(UINT command) const;
    void OnEnterKey();
    void OnDeleteSelection();
    void OnSelectAllQuotas();
    void OnChapterMenuKey();
    void OnContextMenu(LPARAM where);
    void OnCloseWindow();

    // Find
    void OnFindFocus();
    void OnFindNext();
    void OnFindPrevious();

    // Chapter tree
    void OnTvnItemexpandingTree(NMHDR* header, LRESULT* result);
    void OnNMRclickTree(NMHDR* header, LRESULT* result);
    void OnAddChapter();
    void OnAddSubChapter();
    void OnRenameChapter();
    void OnDeleteChapter();

    // Quota list
    void OnTvnSelchangedTree(NMHDR* header, LRESULT* result);
    void OnLvnGetdispinfoList(NMHDR* header, LRESULT* result);
    void OnLvnColumnclickList(NMHDR* header, LRESULT* result);
    void OnNMDblclkList(NMHDR* header, LRESULT* result);
    void OnNMSetfocusList(NMHDR* header, LRESULT* result);
    void OnAddQuota();
    void OnCopyQuota();
    void OnDeleteQuota();
    void OnModifyQuota();
    // The chapter whose quota items the list shows: the tree's selection.
    const ChapterRef* ShownChapter();
    bool ShownChapterHasSubChapters() const;

    // Changes made by others
    void OnActivate(WPARAM wParam, LPARAM lParam);
    void OnTimer(WPARAM wParam, LPARAM lParam);

    // Messages of the commands, owned by this window.
    int Show(const char* text, const char* caption, UINT type) override;
    void ShowDatabaseFailure(const CString& reason, int code) override;

    static const MessageRoute<CDeDialog> s_routes[];
    static const KeyBinding s_keys[];

    CDeTreeCtl m_tree;
    CDeListCtrl m_list;
    CString m_strPath;
    CString m_strDir;
    int m_nWidth;
    int m_nHeight;
    bool m_bFirstSize;

    CDeDatabase m_database;
    CChapterView m_chapters;
    CQuotaView m_quotas;
    CChapterCommands m_chapterCommands;
    CQuotaCommands m_quotaCommands;
    CFindBar m_find;
    CWindowLayout m_layout;
    CWindowIcon m_icon;
    ChapterRef m_shownChapter;
    CLibraryRefresh m_refresh;
    std::unique_ptr<CDbConnection> m_opened;
};
