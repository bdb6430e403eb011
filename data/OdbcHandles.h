#pragma once
// The ODBC pieces every connection through a driver shares: handles freed
// with their scope, the driver's diagnostics as one text, and the path and
// values a connection string takes. Only the W entry points of odbc32 are
// used (Wine's ANSI ones abort). Only data/ includes this header.
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>

inline bool OdbcSucceeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// An environment (ODBC 3) and a connection handle on it, disconnected and
// freed with their scope.
class COdbcConnectionHandle {
public:
    COdbcConnectionHandle();
    ~COdbcConnectionHandle();
    COdbcConnectionHandle(const COdbcConnectionHandle&) = delete;
    COdbcConnectionHandle& operator=(const COdbcConnectionHandle&) = delete;

    bool IsValid() const { return m_dbc != nullptr; }
    // SQLDriverConnectW without a prompt; false leaves the driver's words in `message`.
    bool Connect(const std::wstring& connectionString, std::wstring& message);
    bool IsConnected() const { return m_connected; }
    SQLHDBC Get() const { return m_dbc; }
    SQLHENV Environment() const { return m_env; }

private:
    SQLHENV m_env = nullptr;
    SQLHDBC m_dbc = nullptr;
    bool m_connected = false;
};

// A statement handle that is freed with its scope.
class COdbcStatementHandle {
public:
    explicit COdbcStatementHandle(SQLHDBC dbc);
    ~COdbcStatementHandle();
    COdbcStatementHandle(const COdbcStatementHandle&) = delete;
    COdbcStatementHandle& operator=(const COdbcStatementHandle&) = delete;
    SQLHSTMT Get() const { return m_handle; }

private:
    SQLHSTMT m_handle = nullptr;
};

// The driver's diagnostic records of a handle, "STATE text; ...".
std::wstring OdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);
// The first diagnostic record's SQLSTATE ("" when there is none).
std::wstring OdbcState(SQLSMALLINT handleType, SQLHANDLE handle);
// A value of a connection string in braces, so that ';' or '=' in it cannot add attributes.
std::wstring OdbcBraced(const std::wstring& value);
// Under Wine the driver is a Linux library and needs the Unix path; on
// Windows kernel32 has no such export and the Windows path is used.
std::wstring OdbcPathForDriver(const std::wstring& path);
