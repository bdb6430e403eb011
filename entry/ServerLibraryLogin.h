#pragma once
// Opens the team's library that dir\定额库\name.dsn names. The password comes
// from libpq's password file; when the server asks for one and the file has
// none, the login dialog asks the user. A typed password stays in this
// object's memory only, for the backup's connection after the window. Every
// refusal is told to the user here.
#include <windows.h>

#include <memory>
#include <string>

#include "../data/DbConnection.h"
#include "../data/ServerAddress.h"
#include "../framework/CString.h"

class CWnd;

class CServerLibraryLogin {
public:
    ~CServerLibraryLogin();
    // Null when the library was not opened (the user has been told, or cancelled the login).
    std::unique_ptr<CDbConnection> Open(const CString& dsnPath, CWnd* parent);
    // Another connection to the same library as the same user; null with the reason.
    std::unique_ptr<CDbConnection> Reconnect(CString& error);

private:
    CServerAddress m_address;
    std::wstring m_password;
};

// dir\定额库\name.dsn.
CString ServerAddressPathOf(const CString& dir, const CString& name);
