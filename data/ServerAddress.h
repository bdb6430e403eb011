#pragma once
// Where a team's library lives: the [ODBC] section of a file DSN
// (dir\定额库\name.dsn, an INI file in the ANSI code page) with DRIVER,
// SERVER, PORT, DATABASE, UID and optionally SSLMODE. A password never comes
// from the file: one that holds PWD is refused. psqlODBC keeps braces as a
// part of a value, so a value that could end an attribute or begin another
// (';', '{', '}') is refused rather than quoted.
#include <string>

#include "../framework/CString.h"

class CServerAddress {
public:
    // False with the reason (in Chinese, for the user) in `refusal`.
    bool Read(const CString& dsnPath, CString& refusal);
    // The address as given (tests and qvlib build it without a file).
    bool Set(const std::wstring& driver, const std::wstring& server, const std::wstring& port, const std::wstring& database,
             const std::wstring& user, const std::wstring& sslMode, CString& refusal);

    // The connection string for SQLDriverConnectW; `password` (may be empty)
    // is added only when the user typed one.
    std::wstring ConnectionString(const std::wstring& password) const;
    const std::wstring& Database() const { return m_database; }
    const std::wstring& User() const { return m_user; }

private:
    std::wstring m_driver, m_server, m_port, m_database, m_user, m_sslMode;
};

// What every session of the module asks of psqlODBC, to follow a
// connection string's address: statements sent as they are, with no
// prepare round trip of their own.
const wchar_t* ServerDriverOptions();

// Whether a value may stand in a connection string as it is.
bool IsPlainConnectionValue(const std::wstring& value);
