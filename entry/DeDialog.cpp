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
    NotifyRoute(TVN_ITEMEXPANDINGA, IDC_CHAPTER_TREE, &CDeDialog::OnTvnItemexpandingTree),
    NotifyRoute(TVN_ITEMEXPANDINGW, IDC_CHAPTER_TREE, &CDeDialog::OnTvnItemexpandingTree),
    NotifyRoute(static_cast<UINT>(NM_RCLICK), IDC_CHAPTER_TREE, &CDeDialog::OnNMRclickTree),
    NotifyRoute(LVN_GETDISPINFOA, IDC_QUOTA_LIST, &CDeDialog::OnLvnGetdispinfoList),
    NotifyRoute(LVN_GETDISPINFOW, IDC_QUOTA_LIST, &CDeDialog::OnLvnGetdispinfoList),
    NotifyRoute(LVN_COLUMNCLICK, IDC_QUOTA_LIST, &CDeDialog::OnLvnColumnclickList),
    NotifyRoute(static_cast<UINT>(NM_DBLCLK), IDC_QUOTA_LIST, &CDeDialog::OnNMDblclkList),
    NotifyRoute(static_cast<UINT>(NM_SETFOCUS), IDC_QUOTA_LIST, &CDeDialog::OnNMSetfocusList),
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
    CommandRoute(ID_FIND_FOCUS, &CDeDialog::OnFindFocus),
    CommandRoute(ID_FIND_NEXT, &CDeDialog::OnFindNext),
    CommandRoute(ID_FIND_PREVIOUS, &CDeDialog::OnFindPrevious),
    CommandRoute(ID_SELECT_ALL_QUOTAS, &CDeDialog::OnSelectAllQuotas),
    CommandRoute(ID_CHAPTER_MENU_KEY, &CDeDialog::OnChapterMenuKey),
    CommandRoute(ID_CLOSE_WINDOW, &CDeDialog::OnCloseWindow),
    SizeRoute(&CDeDialog::OnSize),
    ObserveRoute(WM_ACTIVATE, &CDeDialog::OnActivate),
    ObserveRoute(WM_TIMER, &CDeDialog::OnTimer),
};

// Every key of the window and the command it runs, wherever the focus is in it.
const KeyBinding CDeDialog::s_keys[] = {
    {VK_RETURN, kNoModifiers, ID_ENTER_KEY},
    {VK_DELETE, kNoModifiers, ID_DELETE_SELECTION},
    {VK_F2, kNoModifiers, ID_RENAME_CHAPTER},
    {'F', kCtrl, ID_FIND_FOCUS},
    {VK_F3, kNoModifiers, ID_FIND_NEXT},
    {VK_F3, kShift, ID_FIND_PREVIOUS},
    {VK_INSERT, kNoModifiers, IDC_ADD_QUOTA},
    {'A', kCtrl, ID_SELECT_ALL_QUOTAS},
    {VK_APPS, kNoModifiers, ID_CHAPTER_MENU_KEY},
    {VK_F10, kShift, ID_CHAPTER_MENU_KEY},
    {VK_F4, kAlt, ID_CLOSE_WINDOW},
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
      m_quotaCommands(*this, m_quotas, m_database, *this),
      m_find(m_chapters, m_quotas, m_database, *this),
      m_refresh(*this, m_database, m_chapters, m_quotas, m_quotaCommands) {
    if (HMODULE module = ::GetModuleHandleA("Quarnvale.dll"))
        AfxSetResourceHandle(module);
}

CDeDialog::CDeDialog(const CString& path, const CString& dir, CWnd* parent, std::unique_ptr<CDbConnection> opened)
    : CDeDialog(path, dir, parent) {
    m_opened = std::move(opened);
}

void CDeDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_CHAPTER_TREE, m_tree);
    DDX_Control(dx, IDC_QUOTA_LIST, m_list);
    DDX_Control(dx, IDC_FIND_TEXT, m_find.Field());
    DDX_Control(dx, IDC_FIND_STATUS, m_find.Status());
}

BOOL CDeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ChapterRows rows;
    // A library that cannot be read whole is told, and the window does not
    // open: part of a tree, or none, would pass for the whole library, and an
    // empty one invites a first chapter over chapters that are there.
    bool opened = true;
    if (m_opened) m_database.Adopt(std::move(m_opened));
    else opened = m_database.Open(m_strPath);
    if (opened) m_refresh.Start();  // before the read: what others store meanwhile is seen at the first check
    if (!opened || !CChapterStore(m_database).LoadRows(rows)) {
        ShowDatabaseFailure(m_database.LastError(), m_database.LastErrorCode());
        // Gone before it is ever shown: the modal run reports that no window
        // could be made.
        ::DestroyWindow(m_hWnd);
        return FALSE;
    }
    m_chapters.Load(std::move(rows));
    // A library the window can only show says so in the band.
    if (!m_database.CanWrite()) ::ShowWindow(GetDlgItem(IDC_READ_ONLY), SW_SHOWNA);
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
    if (msg == WM_CONTEXTMENU) {
        OnContextMenu(lParam);
        *result = 0;
        return TRUE;
    }
    return RouteMessage(this, s_routes, msg, wParam, lParam, result);
}

bool CDeDialog::RefusedAsReadOnly() {
    if (m_database.CanWrite()) return false;
    Show("此定额库只能查看，不能修改。", "提示", MB_OK | MB_ICONINFORMATION);
    return true;
}

// Keys that edit text stay with the find field while it has the focus.
bool CDeDialog::IsTextEditingKey(UINT command) const {
    return m_find.HasFocus() && (command == ID_DELETE_SELECTION || command == IDC_ADD_QUOTA);
}

// A key of the table runs its command; the others go to the dialog manager.
BOOL CDeDialog::PreTranslateMessage(MSG* msg) {
    bool ours = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (ours) {
        UINT command = BoundCommand(s_keys, *msg);
        if (command && !IsTextEditingKey(command)) {
            LRESULT result = 0;
            RouteMessage(this, s_routes, WM_COMMAND, MAKEWPARAM(command, 0), 0, &result);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// Enter never closes the window; in the find field it finds the next match,
// in the list it changes the selected row.
void CDeDialog::OnEnterKey() {
    if (m_find.HasFocus()) m_find.Next();
    else if (::GetFocus() == m_list.GetSafeHwnd()) OnModifyQuota();
}

// Delete acts on the selected quota rows when the list has one and on the
// selected chapter otherwise, wherever the focus is.
void CDeDialog::OnDeleteSelection() {
    if (m_list.GetFirstSelectedItem() != -1) OnDeleteQuota();
    else OnDeleteChapter();
}

// Find
void CDeDialog::OnFindFocus() { m_find.Focus(); }
void CDeDialog::OnFindNext() { m_find.Next(); }
void CDeDialog::OnFindPrevious() { m_find.Previous(); }

// Ctrl+A: all the find field's text while it has the focus, else every row.
void CDeDialog::OnSelectAllQuotas() {
    if (m_find.HasFocus()) ::SendMessageW(::GetFocus(), EM_SETSEL, 0, -1);
    else m_quotas.SelectAll();
}

void CDeDialog::OnChapterMenuKey() { m_chapterCommands.ShowMenuForSelection(); }

// From the keyboard (-1) the menu of the selected chapter; a click on the
// tree has had its menu from NM_RCLICK already.
void CDeDialog::OnContextMenu(LPARAM where) {
    if (static_cast<DWORD>(where) == 0xFFFFFFFFu) OnChapterMenuKey();
}

// As the close box: the modal run ends and the library is backed up.
void CDeDialog::OnCloseWindow() { SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }


// No message waits for the user while this window holds the library's write
// lock: a change that is told is not stored, and others may go on meanwhile.
int CDeDialog::Show(const char* text, const char* caption, UINT type) {
    m_database.ReleaseWriteLock();
    return MessageBox(text, caption, type);
}

void CDeDialog::ShowDatabaseFailure(const CString& reason, int code) {
    m_database.ReleaseWriteLock();
    ShowDatabaseError(reason, code);
}

// Chapter tree
// The item and action sit where they do in both forms of the notification.
void CDeDialog::OnTvnItemexpandingTree(NMHDR* header, LRESULT* result) {
    *result = FALSE;
    m_chapters.OnItemExpanding(*reinterpret_cast<NMTREEVIEWW*>(header));
}
void CDeDialog::OnNMRclickTree(NMHDR*, LRESULT* result) {
    *result = 0;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    m_chapterCommands.ShowMenu(cursor);
}
void CDeDialog::OnAddChapter() { if (!RefusedAsReadOnly()) m_chapterCommands.AddChapter(); }
void CDeDialog::OnAddSubChapter() { if (!RefusedAsReadOnly()) m_chapterCommands.AddSubChapter(); }
void CDeDialog::OnRenameChapter() { if (!RefusedAsReadOnly()) m_chapterCommands.Rename(); }
void CDeDialog::OnDeleteChapter() { if (!RefusedAsReadOnly()) m_chapterCommands.Delete(); }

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
    if (m_refresh.Reloading()) return;  // the reload shows the list itself
    m_quotaCommands.ShowChapter(ShownChapter(), ShownChapterHasSubChapters());
}
void CDeDialog::OnLvnGetdispinfoList(NMHDR* header, LRESULT* result) { m_quotas.OnGetDispInfo(header, result); }
void CDeDialog::OnLvnColumnclickList(NMHDR* header, LRESULT*) { m_quotas.SortBy(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem); }
// Only a double-click on a row changes it; one beside the rows does nothing.
void CDeDialog::OnNMDblclkList(NMHDR* header, LRESULT*) {
    if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem >= 0) OnModifyQuota();
}
void CDeDialog::OnNMSetfocusList(NMHDR*, LRESULT*) { m_quotas.ShowFocusedRow(); }
void CDeDialog::OnAddQuota() { if (!RefusedAsReadOnly()) m_quotaCommands.Add(ShownChapter(), ShownChapterHasSubChapters()); }
void CDeDialog::OnCopyQuota() { if (!RefusedAsReadOnly()) m_quotaCommands.Copy(ShownChapter()); }
void CDeDialog::OnDeleteQuota() { if (!RefusedAsReadOnly()) m_quotaCommands.Delete(ShownChapter()); }
void CDeDialog::OnModifyQuota() { if (!RefusedAsReadOnly()) m_quotaCommands.Modify(ShownChapter()); }

// Changes made by others
void CDeDialog::OnActivate(WPARAM wParam, LPARAM) { m_refresh.OnActivate(LOWORD(wParam)); }
void CDeDialog::OnTimer(WPARAM wParam, LPARAM) { m_refresh.OnTimer(wParam); }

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
