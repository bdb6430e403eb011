/*
 * Shows the given text in a modal dialog and turns the button that ended it into a choice. IDYES
 * is routed here and ends the dialog itself.
 */
#include "AccessChoiceDlg.h"

#include "resource.h"

const MessageRoute<CAccessChoiceDlg> CAccessChoiceDlg::s_routes[] = {
    CommandRoute(IDYES, &CAccessChoiceDlg::OnConvert),
};

CAccessChoiceDlg::CAccessChoiceDlg(const std::wstring& text, CWnd* parent) : CDialog(IDD_ACCESS_CHOICE, parent), m_text(text) {}

CAccessChoiceDlg::Choice CAccessChoiceDlg::Ask() {
    switch (DoModal()) {
    case IDOK: return Open;
    case IDYES: return Convert;
    // Any result other than the two above counts as Cancel, so nothing is opened or converted.
    default: return Cancel;
    }
}

BOOL CAccessChoiceDlg::OnInitDialog() {
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDC_ACCESS_CHOICE_TEXT), m_text.c_str());
    return TRUE;
}

BOOL CAccessChoiceDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return RouteMessage(this, s_routes, msg, wParam, lParam, result);
}

void CAccessChoiceDlg::OnConvert() { EndDialog(IDYES); }
