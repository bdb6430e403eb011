#include "DeDialog.h"

#include <climits>

#include "../data/ChapterStore.h"
#include "../framework/App.h"
#include "../res/resource.h"
#include "DatabaseErrorMessage.h"
#include "WorkAreaFit.h"

const CRuntimeClass CDeDialog::classCDeDialog = {"CDeDialog", &CDialog::classCDialog};

const MessageRoute<CDeDialog> CDeDialog::s_routes[] = {
    NotifyRoute(TVN_SELCHANGEDA, IDC_CHAPTER_TREE, &CDeDialog::OnTvnSelchangedTree),
    NotifyRoute(TVN_SELCHANGEDW, IDC_CHAPTER_TREE, &CDeDialog::OnTvnSelchangedTree),
    NotifyRoute(static_cast<UINT>(NM_RCLICK), IDC_CHAPTER_TREE, &CDeDialog::OnNMRclickTree),
    NotifyRoute(LVN_GETDISPINFOA, IDC_QUOTA_LIST, &CDeDialog::OnLvnGetdispinfoList),
    NotifyRoute(LVN_GETDISPINFOW, IDC_QUOTA_LIST, &CDeDialog::OnLvnGetdispinfoList),
    CommandRoute(ID_ADD_CHAPTER, &CDeDialog::OnAddChapter),
    CommandRoute(ID_ADD_SUBCHAPTER, &CDeDialog::OnAddSubChapter),
    CommandRoute(ID_RENAME_CHAPTER, &CDeDialog::OnRenameChapter),
    CommandRoute(ID_DELETE_CHAPTER, &CDeDialog::OnDeleteChapter),
    CommandRoute(IDC_ADD_QUOTA, &CDeDialog::OnAddQuota),
    CommandRoute(IDC_COPY_QUOTA, &CDeDialog::OnCopyQuota),
    CommandRoute(IDC_DELETE_QUOTA, &CDeDialog::OnDeleteQuota),
    CommandRoute(IDC_MODIFY_QUOTA, &CDeDialog::OnModifyQuota),
    CommandRoute(ID_ENTER_KEY, &CDeDialog::OnEnterKey),
    CommandRoute(ID_DELETE_SELECTION, &CDeDialog::OnDeleteSelection),
    SizeRoute(&CDeDialog::OnSize),
};

// Every key of the window and the command it runs, wherever the focus is in it.
const KeyBinding CDeDialog::s_keys[] = {
    {VK_RETURN, kNoModifiers, ID_ENTER_KEY},
    {VK_DELETE, kNoModifiers, ID_DELETE_SELECTION},
    {VK_F2, kNoModifiers, ID_RENAME_CHAPTER},
};

CDeDialog::CDeDialog(const CString& path, const CString& dir, CWnd* parent)
    : CDialog(IDD_QUOTA_LIBRARY, parent),
      m_strPath(path),
      m_strDir(dir),
      m_nWidth(-1),
      m_nHeight(-1),
      m_bFirstSize(true),
      m_chapters(m_tree),
      m_quotas(m_list),
      m_chapterCommands(*this, m_chapters, m_database, *this),
      m_quotaCommands(*this, m_quotas, m_database, *this) {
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
    std::vector<ChapterRow> rows;
    // A library that cannot be read shows an empty tree.
    if (m_database.Open(m_strPath)) CChapterStore(m_database).LoadRows(rows);
    m_chapters.Load(std::move(rows));
    m_quotas.InitColumns();
    m_icon.Set(m_hWnd, AfxGetResourceHandle(), IDI_QUARNVALE);
    RECT client;
    GetClientRect(&client);
    m_nWidth = client.right - client.left;
    m_nHeight = client.bottom - client.top;
    m_layout.Capture(m_hWnd);
    CWorkAreaFit::Apply(m_hWnd);  // after the capture: the layout follows the fitted size
    return TRUE;
}

BOOL CDeDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == WM_GETMINMAXINFO) {
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        *result = 0;
        return TRUE;
    }
    return RouteMessage(this, s_routes, msg, wParam, lParam, result);
}

// A key of the table runs its command; the others go to the dialog manager.
BOOL CDeDialog::PreTranslateMessage(MSG* msg) {
    bool ours = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (ours) {
        if (UINT command = BoundCommand(s_keys, *msg)) {
            LRESULT result = 0;
            RouteMessage(this, s_routes, WM_COMMAND, MAKEWPARAM(command, 0), 0, &result);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// Enter never closes the window.
void CDeDialog::OnEnterKey() {}

// Delete acts on the selected quota rows when the list has one and on the
// selected chapter otherwise, wherever the focus is.
void CDeDialog::OnDeleteSelection() {
    if (m_list.GetFirstSelectedItem() != -1) OnDeleteQuota();
    else OnDeleteChapter();
}

int CDeDialog::Show(const char* text, const char* caption, UINT type) { return MessageBox(text, caption, type); }

void CDeDialog::ShowDatabaseFailure(const CString& reason, int code) { ShowDatabaseError(reason, code); }

// Chapter tree
void CDeDialog::OnNMRclickTree(NMHDR*, LRESULT* result) {
    *result = 0;
    m_chapterCommands.ShowMenu();
}
void CDeDialog::OnAddChapter() { m_chapterCommands.AddChapter(); }
void CDeDialog::OnAddSubChapter() { m_chapterCommands.AddSubChapter(); }
void CDeDialog::OnRenameChapter() { m_chapterCommands.Rename(); }
void CDeDialog::OnDeleteChapter() { m_chapterCommands.Delete(); }

// Quota list
const ChapterRef* CDeDialog::ShownChapter() {
    const ChapterEntry* entry = m_chapters.EntryOf(m_chapters.Selected());
    if (!entry) return nullptr;
    m_shownChapter = m_chapters.RefOf(*entry);
    return &m_shownChapter;
}

bool CDeDialog::ShownChapterHasSubChapters() const {
    HTREEITEM selected = m_chapters.Selected();
    return selected && m_chapters.HasChildren(selected);
}

void CDeDialog::OnTvnSelchangedTree(NMHDR*, LRESULT* result) {
    *result = 0;
    m_quotaCommands.ShowChapter(ShownChapter(), ShownChapterHasSubChapters());
}
void CDeDialog::OnLvnGetdispinfoList(NMHDR* header, LRESULT* result) { m_quotas.OnGetDispInfo(header, result); }
void CDeDialog::OnAddQuota() { m_quotaCommands.Add(ShownChapter(), ShownChapterHasSubChapters()); }
void CDeDialog::OnCopyQuota() { m_quotaCommands.Copy(ShownChapter()); }
void CDeDialog::OnDeleteQuota() { m_quotaCommands.Delete(ShownChapter()); }
void CDeDialog::OnModifyQuota() { m_quotaCommands.Modify(ShownChapter()); }

// Window layout
void CDeDialog::OnSize(UINT type, int cx, int cy) {
    DefWindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
    bool comesFromMinimized = m_nWidth == 0 && m_nHeight == 0;
    m_nWidth = cx;
    m_nHeight = cy;
    if (m_bFirstSize) {
        m_bFirstSize = false;  // sent while the window is created
        return;
    }
    if (type != SIZE_MINIMIZED) {
        // A restore from the taskbar finds the controls where they were.
        if (!comesFromMinimized) KeepMinimumSize();
        RECT client = {};
        GetClientRect(&client);
        m_layout.Apply(m_hWnd, client.right - client.left, client.bottom - client.top);
    }
    ShowSizeGrip(type);
}

// A window made smaller than the least size snaps back to it.
void CDeDialog::KeepMinimumSize() {
    SIZE least = CWindowLayout::MinimumSize(m_hWnd);
    RECT window = {};
    GetWindowRect(&window);
    if (window.right - window.left < least.cx) window.right = window.left + least.cx;
    if (window.bottom - window.top < least.cy) window.bottom = window.top + least.cy;
    MoveWindow(window, TRUE);
}

void CDeDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!m_layout.IsCaptured()) {
        // Created at its template's size even past the screen, so that the
        // layout captures the controls at the size they were placed for; the
        // work-area fit then shrinks it.
        info->ptMaxTrackSize.x = info->ptMaxTrackSize.y = SHRT_MAX;
        return;
    }
    SIZE least = CWindowLayout::MinimumSize(m_hWnd);
    info->ptMinTrackSize.x = least.cx;
    info->ptMinTrackSize.y = least.cy;
}

void CDeDialog::ShowSizeGrip(UINT type) {
    if (HWND grip = GetDlgItem(IDC_SIZE_GRIP)) ::ShowWindow(grip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
}
