#pragma once
// The quota library window: the chapter tree on the left, the quota items of
// the selected chapter on the right, four buttons under the list.
#include "../framework/CString.h"
#include "../framework/Dialog.h"
#include "../framework/MessageRoute.h"
#include "../quotas/DeListCtrl.h"
#include "../quotas/DeTreeCtl.h"

class CDeDialog : public CDialog {
public:
    CDeDialog(const CString& path, const CString& dir, CWnd* parent);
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
    void KeepMinimumSize(int& cx, int& cy);
    void LayOutChildren(int dx, int dy);
    void ShowSizeGrip(UINT type);

    // Chapter tree
    void OnNMRclickTree(NMHDR* header, LRESULT* result);
    void OnAddChapter();
    void OnAddSubChapter();
    void OnRenameChapter();
    void OnDeleteChapter();
    void AddSiblingChapter(const CString& name, HTREEITEM item);
    void RenameChapter(const CString& name);
    HTREEITEM AddChapterItem(const CString& name, HTREEITEM parent, const CString& code);
    CString ChapterCodeOf(HTREEITEM item) const;

    // Quota list
    void OnTvnSelchangedTree(NMHDR* header, LRESULT* result);
    void OnAddQuota();
    void OnCopyQuota();
    void OnDeleteQuota();
    void OnModifyQuota();

    static const MessageRoute<CDeDialog> s_routes[];

    CDeTreeCtl m_tree;
    CDeListCtrl m_list;
    CString m_strPath;
    CString m_strDir;
    int m_nWidth;
    int m_nHeight;
    bool m_bFirstSize;
};
