#include "DeDialog.h"

#include "../data/DeDatabase.h"
#include "../framework/App.h"
#include "../res/resource.h"

const CRuntimeClass CDeDialog::classCDeDialog = {"CDeDialog", &CDialog::classCDialog};

const MessageRoute<CDeDialog> CDeDialog::s_routes[] = {
    NotifyRoute(TVN_SELCHANGEDA, IDC_CHAPTER_TREE, &CDeDialog::OnTvnSelchangedTree),
    NotifyRoute(TVN_SELCHANGEDW, IDC_CHAPTER_TREE, &CDeDialog::OnTvnSelchangedTree),
    NotifyRoute(static_cast<UINT>(NM_RCLICK), IDC_CHAPTER_TREE, &CDeDialog::OnNMRclickTree),
    CommandRoute(ID_ADD_CHAPTER, &CDeDialog::OnAddChapter),
    CommandRoute(ID_ADD_SUBCHAPTER, &CDeDialog::OnAddSubChapter),
    CommandRoute(ID_RENAME_CHAPTER, &CDeDialog::OnRenameChapter),
    CommandRoute(ID_DELETE_CHAPTER, &CDeDialog::OnDeleteChapter),
    CommandRoute(IDC_ADD_QUOTA, &CDeDialog::OnAddQuota),
    CommandRoute(IDC_COPY_QUOTA, &CDeDialog::OnCopyQuota),
    CommandRoute(IDC_DELETE_QUOTA, &CDeDialog::OnDeleteQuota),
    CommandRoute(IDC_MODIFY_QUOTA, &CDeDialog::OnModifyQuota),
    SizeRoute(&CDeDialog::OnSize),
};

CDeDialog::CDeDialog(const CString& path, const CString& dir, CWnd* parent)
    : CDialog(IDD_QUOTA_LIBRARY, parent), m_strPath(path), m_strDir(dir), m_nWidth(-1), m_nHeight(-1), m_bFirstSize(true) {
    if (HMODULE module = ::GetModuleHandleA("Quarnvale.dll"))
        AfxSetResourceHandle(module);
}

void CDeDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHAPTER_TREE, m_tree);
    DDX_Control(dx, IDC_QUOTA_LIST, m_list);
}

BOOL CDeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CDeDatabase* database = CDeDatabase::Instance();
    database->Open(m_strPath);  // a library that cannot be opened shows an empty tree
    database->LoadChapterTree(m_tree);
    m_list.InitColumns();
    RECT client;
    GetClientRect(&client);
    m_nWidth = client.right - client.left;
    m_nHeight = client.bottom - client.top;
    return TRUE;
}

BOOL CDeDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return RouteMessage(this, s_routes, msg, wParam, lParam, result);
}

// Enter never closes the window; Delete acts on the selected quota row when
// the list has one and on the selected chapter otherwise; F2 renames.
BOOL CDeDialog::PreTranslateMessage(MSG* msg) {
    bool ours = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (msg->message == WM_KEYDOWN && ours) {
        switch (msg->wParam) {
        case VK_RETURN:
            return TRUE;
        case VK_DELETE:
            if (m_list.GetFirstSelectedItem() != -1) OnDeleteQuota();
            else OnDeleteChapter();
            return TRUE;
        case VK_F2:
            OnRenameChapter();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}
