/*
 * Turns clicks, keys and list notifications into work on library files, with the recent list as
 * the centre. Messages reach the handlers through the route table; those that open something end
 * in OpenPath, which runs a CLibraryOpener and hands its outcome to ShowOutcome. That step updates
 * the shared recent list, saves it, sets the status line and redraws. Sheet export and import skip
 * this path: they take the selected library and report just a status text.
 */
#include "LauncherDialog.h"

#include "../framework/App.h"
#include "LauncherText.h"
#include "LibraryFileDialog.h"
#include "NewLibrary.h"
#include "SheetActions.h"
#include "resource.h"

// A button or list notification reaches its handler through a row here, so a new control needs
// one. IDCANCEL also arrives for Esc and the close box, so OnExit serves those too.
const MessageRoute<CLauncherDialog> CLauncherDialog::s_routes[] = {
    CommandRoute(IDC_OPEN_LIBRARY, &CLauncherDialog::OnOpenLibrary),
    CommandRoute(IDC_NEW_LIBRARY, &CLauncherDialog::OnNewLibrary),
    CommandRoute(IDC_REMOVE_RECENT, &CLauncherDialog::OnRemoveRecent),
    CommandRoute(IDC_EXPORT_SHEET, &CLauncherDialog::OnExportSheet),
    CommandRoute(IDC_IMPORT_SHEET, &CLauncherDialog::OnImportSheet),
    CommandRoute(IDOK, &CLauncherDialog::OnOpenSelected),
    CommandRoute(IDCANCEL, &CLauncherDialog::OnExit),
    NotifyRoute(static_cast<UINT>(NM_DBLCLK), IDC_RECENT_LIST, &CLauncherDialog::OnRecentDoubleClick),
    NotifyRoute(static_cast<UINT>(NM_CUSTOMDRAW), IDC_RECENT_LIST, &CLauncherDialog::OnRecentCustomDraw),
    NotifyRoute(static_cast<UINT>(LVN_GETINFOTIPW), IDC_RECENT_LIST, &CLauncherDialog::OnRecentInfoTip),
};

// Both references are kept, not copied: the module and the recent list must outlive the dialog.
CLauncherDialog::CLauncherDialog(const CModuleCall& module, CRecentLibraries& recent)
    : CDialog(IDD_LAUNCHER, nullptr), m_module(module), m_recent(recent), m_lastFolder(CLastFolder::UserFile()) {}

// The list control must be attached before its columns are made, and the columns must exist before
// ShowRecent fills the rows.
BOOL CLauncherDialog::OnInitDialog() {
    m_icon.Set(m_hWnd, AfxGetInstanceHandle(), IDI_PROGRAM);
    m_list.Attach(GetDlgItem(IDC_RECENT_LIST));
    m_list.InitColumns();
    ShowRecent();
    SetStatus(LauncherText(IDS_STATUS_READY));
    ::SetFocus(m_list.GetSafeHwnd());
    // TRUE would let the dialog manager move the focus to the first control in tab order.
    return FALSE;  // the focus is set
}

BOOL CLauncherDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return RouteMessage(this, s_routes, msg, wParam, lParam, result);
}

void CLauncherDialog::OnOpenLibrary() {
    std::wstring path;
    if (!CLibraryFileDialog::AskOpen(m_hWnd, m_lastFolder.StartFolder(), path)) return;
    // Kept before opening, so the next dialog starts in this folder even when the file is refused.
    // The result is ignored: losing the folder does not stop the opening.
    m_lastFolder.Remember(path);
    OpenPath(path);
}

// Creates the file, then opens it by the same way as an existing library, so a new library enters
// the recent list only once it has really opened.
void CLauncherDialog::OnNewLibrary() {
    std::wstring chosen, created, error;
    if (!CLibraryFileDialog::AskNew(m_hWnd, m_lastFolder.StartFolder(), chosen)) return;
    m_lastFolder.Remember(chosen);
    // The messages and the opening use `created`, the path Create reports, rather than `chosen`.
    switch (CNewLibrary::Create(chosen, created, error)) {
    case CNewLibrary::Created: OpenPath(created); return;
    case CNewLibrary::Exists: AskUser(m_hWnd, LauncherText(IDS_NEW_EXISTS, {created}), MB_OK | MB_ICONSTOP); return;
    case CNewLibrary::Failed: AskUser(m_hWnd, LauncherText(IDS_NEW_FAILED, {created, error}), MB_OK | MB_ICONSTOP); return;
    }
}

// Takes the path off the list and saves at once; the library file itself is not touched. With
// nothing selected it does nothing.
void CLauncherDialog::OnRemoveRecent() {
    std::wstring path = m_list.SelectedPath();
    if (path.empty()) return;
    m_recent.Remove(path);
    m_recent.Save();
    ShowRecent();
}

void CLauncherDialog::OnExportSheet() {
    std::wstring library = ChosenLibrary();
    if (library.empty()) return;
    std::wstring status = CSheetActions(m_hWnd).Export(library);
    // An empty status leaves the line as it was, so an earlier message such as the backup's path
    // stays readable.
    if (!status.empty()) SetStatus(status);
}

void CLauncherDialog::OnImportSheet() {
    std::wstring library = ChosenLibrary();
    if (library.empty()) return;
    std::wstring status = CSheetActions(m_hWnd).Import(library);
    if (!status.empty()) SetStatus(status);
}

std::wstring CLauncherDialog::ChosenLibrary() {
    std::wstring path = m_list.SelectedPath();
    if (path.empty()) AskUser(m_hWnd, LauncherText(IDS_SELECT_LIBRARY_FIRST), MB_OK | MB_ICONINFORMATION);
    return path;
}

// Enter opens the selected recent library; there is no default button.
void CLauncherDialog::OnOpenSelected() {
    std::wstring path = m_list.SelectedPath();
    if (path.empty()) return;
    // Tested here, before the opener would refuse the file, because a missing recent file can be
    // offered for removal from the list.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // OnRemoveRecent reads the selection again, so the list must not be refilled between the
        // question and this call.
        if (AskUser(m_hWnd, LauncherText(IDS_REMOVE_GONE, {path}), MB_YESNO | MB_ICONQUESTION) == IDYES) OnRemoveRecent();
        else ShowRecent();  // shown greyed from now on
        return;
    }
    OpenPath(path);
}

void CLauncherDialog::OnExit() { EndDialog(IDCANCEL); }

void CLauncherDialog::OnRecentDoubleClick(NMHDR* header, LRESULT*) {
    NMITEMACTIVATE* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
    // A double click on the empty part of the list gives iItem -1. Otherwise the row is already
    // selected, and OnOpenSelected goes by the selection, not by iItem.
    if (activate->iItem >= 0) OnOpenSelected();
}

// The value in *result tells the list view which further drawing stages to report, so it has to be
// passed back.
void CLauncherDialog::OnRecentCustomDraw(NMHDR* header, LRESULT* result) {
    *result = m_list.CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
}

void CLauncherDialog::OnRecentInfoTip(NMHDR* header, LRESULT*) {
    m_list.InfoTip(reinterpret_cast<NMLVGETINFOTIPW*>(header));
}

// Blocks until the module's window has closed; the opener lives for this one call.
void CLauncherDialog::OpenPath(const std::wstring& path) {
    CLibraryOpener opener(m_module, m_hWnd);
    ShowOutcome(opener.Open(path));
}

void CLauncherDialog::ShowOutcome(const CLibraryOpener::Outcome& outcome) {
    if (outcome.kind == CLibraryOpener::Outcome::Opened) {
        // The library that was shown is listed, not the file asked for: when D:\a.mdb was copied
        // to D:\定额库\a.mdb, the copy is what the list gets.
        m_recent.Add(outcome.library);
        m_recent.Save();
        // Without a backup the line is cleared, so that the path of an earlier backup is not taken
        // for this one's.
        SetStatus(outcome.backupPath.empty() ? std::wstring() : LauncherText(IDS_STATUS_BACKUP, {outcome.backupPath}));
    } else {
        SetStatus(outcome.note);
    }
    // Refreshed after a failure as well, since the attempt may have shown that a listed file is
    // gone.
    ShowRecent();
}

void CLauncherDialog::ShowRecent() { m_list.Show(m_recent.Paths()); }

void CLauncherDialog::SetStatus(const std::wstring& text) { ::SetDlgItemTextW(m_hWnd, IDC_STATUS, text.c_str()); }
