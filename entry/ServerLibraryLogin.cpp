/*
 * Connects to a server library in up to two attempts: first without a password of its own, then
 * with one typed by the user if the server demands it. The address read and the password typed
 * stay in the object, and a later reconnection uses them without asking again. Reconnecting
 * therefore needs an earlier opening that read the address.
 */
#include "ServerLibraryLogin.h"

#include "../data/PostgresConnection.h"
#include "../framework/Wnd.h"
#include "DatabaseErrorMessage.h"
#include "ServerLoginDialog.h"

CString ServerAddressPathOf(const CString& dir, const CString& name) { return dir + "\\定额库\\" + name + ".dsn"; }

CServerLibraryLogin::~CServerLibraryLogin() {
    // Not left in freed memory.
    for (wchar_t& ch : m_password) ch = L'\0';
}

std::unique_ptr<CDbConnection> CServerLibraryLogin::Open(const CString& dsnPath, CWnd* parent) {
    HWND owner = CWnd::SafeHwnd(parent);
    CString refusal;
    if (!m_address.Read(dsnPath, refusal)) {
        ::MessageBoxA(owner, refusal, "提示", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    ServerRefusal why = ServerRefusal::None;
    CString detail;
    std::unique_ptr<CPostgresConnection> connection = CPostgresConnection::OpenLibrary(m_address.ConnectionString(L""), why, detail);
    // Only a demand for a password leads to the dialog; other refusals go straight to the message
    // below.
    if (!connection && why == ServerRefusal::NeedsPassword) {
        CServerLoginDialog login(m_address.User(), m_address.Database(), parent);
        // Cancelling returns without a message, since the user chose it.
        if (!login.AskPassword(m_password)) return nullptr;
        connection = CPostgresConnection::OpenLibrary(m_address.ConnectionString(m_password), why, detail);
    }
    if (!connection) {
        ::MessageBoxA(owner, ServerRefusalText(why, detail), "提示", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    return std::unique_ptr<CDbConnection>(connection.release());
}

std::unique_ptr<CDbConnection> CServerLibraryLogin::Reconnect(CString& error) {
    ServerRefusal why = ServerRefusal::None;
    CString detail;
    // If the first attempt in Open succeeded, no password was typed and this one is still empty,
    // which repeats that attempt.
    std::unique_ptr<CPostgresConnection> connection = CPostgresConnection::OpenLibrary(m_address.ConnectionString(m_password), why, detail);
    // The error text is written only on failure; on success the caller's string stays as it was.
    if (!connection) error = ServerRefusalText(why, detail);
    return std::unique_ptr<CDbConnection>(connection.release());
}
