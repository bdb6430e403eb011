/*
 * Runs a modal password prompt and hands the typed text to the caller. The OK handler moves the
 * text from the edit into a member while the window still exists, and the asking method passes it
 * on once the modal loop has ended. Cancelling leaves the caller's string untouched.
 */
#include "ServerLoginDialog.h"

#include "../res/resource.h"

const CRuntimeClass CServerLoginDialog::classCServerLoginDialog = {"CServerLoginDialog", &CDialog::classCDialog};

CServerLoginDialog::CServerLoginDialog(const std::wstring& user, const std::wstring& database, CWnd* parent)
    : CDialog(IDD_SERVER_LOGIN, parent), m_user(user), m_database(database) {}

BOOL CServerLoginDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    std::wstring who = L"用户 " + m_user + L" 登录定额库 " + m_database + L"，请输入密码：";
    ::SetWindowTextW(GetDlgItem(IDC_LOGIN_WHO), who.c_str());
    ::SetFocus(GetDlgItem(IDC_LOGIN_PASSWORD));
    return FALSE;  // the focus is set
}

void CServerLoginDialog::OnOK() {
    HWND edit = GetDlgItem(IDC_LOGIN_PASSWORD);
    int length = ::GetWindowTextLengthW(edit);
    // One unit more for the NUL that GetWindowTextW writes: six characters need seven, and the
    // resize below drops the seventh.
    m_password.assign(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, &m_password[0], length + 1);
    m_password.resize(static_cast<size_t>(length));
    ::SetWindowTextW(edit, L"");
    CDialog::OnOK();
}

bool CServerLoginDialog::AskPassword(std::wstring& password) {
    m_password.clear();
    if (DoModal() != IDOK) return false;
    // Swapping hands over the buffer without making another copy of the text.
    password.swap(m_password);
    m_password.clear();
    return true;
}
