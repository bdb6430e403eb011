#include "ConvertProgressDlg.h"

#include <commctrl.h>

#include "LauncherText.h"
#include "resource.h"

namespace {
const UINT WM_IMPORT_PROGRESS = WM_APP + 1;  // wParam: permille done
const UINT WM_IMPORT_FINISHED = WM_APP + 2;
const int kBarRange = 1000;
}  // namespace

const MessageRoute<CConvertProgressDlg> CConvertProgressDlg::s_routes[] = {
    CommandRoute(IDCANCEL, &CConvertProgressDlg::OnCancelConversion),
    CommandRoute(IDOK, &CConvertProgressDlg::OnIgnoreEnter),
};

CConvertProgressDlg::CConvertProgressDlg(const std::wstring& source, const std::wstring& target, CWnd* parent)
    : CDialog(IDD_CONVERT_PROGRESS, parent), m_source(source), m_target(target) {}

CConvertProgressDlg::~CConvertProgressDlg() {
    // Only when the modal run ended early (the program is quitting): the
    // import is told to stop and is waited for, so it removes what it wrote.
    m_bCancel = true;
    if (m_worker.joinable()) m_worker.join();
}

BOOL CConvertProgressDlg::OnInitDialog() {
    ::SetDlgItemTextW(m_hWnd, IDC_CONVERT_TEXT, LauncherText(IDS_CONVERTING, {m_source}).c_str());
    ::SendDlgItemMessageW(m_hWnd, IDC_CONVERT_PROGRESS, PBM_SETRANGE32, 0, kBarRange);
    ::SendDlgItemMessageW(m_hWnd, IDC_CONVERT_PROGRESS, PBM_SETPOS, 0, 0);
    m_hNotify = m_hWnd;
    m_worker = std::thread([this] { Work(); });
    return TRUE;
}

BOOL CConvertProgressDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (msg) {
    case WM_IMPORT_PROGRESS:
        OnProgress(wParam);
        return TRUE;
    case WM_IMPORT_FINISHED:
        OnFinished();
        return TRUE;
    default:
        return RouteMessage(this, s_routes, msg, wParam, lParam, result);
    }
}

// Cancel (the button, Escape): the import stops at its next count and
// removes what it wrote; the dialog ends when it has returned.
void CConvertProgressDlg::OnCancelConversion() {
    m_bCancel = true;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
}

void CConvertProgressDlg::OnIgnoreEnter() {}

void CConvertProgressDlg::OnProgress(WPARAM permille) {
    ::SendDlgItemMessageW(m_hWnd, IDC_CONVERT_PROGRESS, PBM_SETPOS, permille, 0);
    // The worker's posts keep the queue busy, and a window is painted only
    // when the queue is empty: the 取消 button would stay blank until the end.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CConvertProgressDlg::OnFinished() {
    if (m_worker.joinable()) m_worker.join();
    if (m_result.Ok()) ::SendDlgItemMessageW(m_hWnd, IDC_CONVERT_PROGRESS, PBM_SETPOS, kBarRange, 0);
    EndDialog(IDOK);
}

void CConvertProgressDlg::Work() {
    try {
        m_result = CJetImport::Run(m_source, m_target, std::wstring(), this);
    } catch (...) {
        // Out of memory: the import's own objects removed what they wrote.
        m_result = JetImportResult();
        m_result.stage = JetImportResult::Target;
    }
    ::PostMessageW(m_hNotify, WM_IMPORT_FINISHED, 0, 0);
}

// Called by the import on the worker thread: a post only when the bar moves.
bool CConvertProgressDlg::Advance(long long done, long long total) {
    int permille = total > 0 ? static_cast<int>((done > total ? total : done) * kBarRange / total) : 0;
    if (permille != m_nShownPermille.exchange(permille)) ::PostMessageW(m_hNotify, WM_IMPORT_PROGRESS, static_cast<WPARAM>(permille), 0);
    return !m_bCancel;
}
