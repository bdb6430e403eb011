#pragma once
// "登录定额库服务器": asks for the password of a team's library when the
// server wants one and libpq's password file holds none. The password is
// read as UTF-16 from the edit, which is emptied at once; it is kept only
// in memory by the caller and never shown or written anywhere.
#include <string>

#include "../framework/Dialog.h"

class CServerLoginDialog : public CDialog {
public:
    CServerLoginDialog(const std::wstring& user, const std::wstring& database, CWnd* parent);
    const CRuntimeClass* GetRuntimeClass() const override { return &classCServerLoginDialog; }
    static const CRuntimeClass classCServerLoginDialog;

    // False when the user cancelled.
    bool AskPassword(std::wstring& password);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_user, m_database, m_password;
};
