/*
 * Ties ODBC handles to the life of C++ objects and turns the driver's diagnostics into text. The
 * constructors return nothing, so a failed allocation shows as a null handle: Connect answers it
 * with a message, and the destructors pass over it. The functions at the end prepare single values
 * and paths for a connection string.
 */
#include "OdbcHandles.h"

#include "../framework/Utf8.h"

COdbcConnectionHandle::COdbcConnectionHandle() {
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env))) {
        m_env = nullptr;
        return;
    }
    // ODBC wants the version declared before a connection handle is allocated on the environment.
    if (!OdbcSucceeded(SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc)))
        m_dbc = nullptr;
}

COdbcConnectionHandle::~COdbcConnectionHandle() {
    // The order matters: ODBC does not free a handle that is still connected, nor an environment
    // that still has a connection handle.
    if (m_connected) SQLDisconnect(m_dbc);
    if (m_dbc) SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

bool COdbcConnectionHandle::Connect(const std::wstring& connectionString, std::wstring& message) {
    if (!m_dbc) {
        message = L"无法初始化 ODBC";
        return false;
    }
    // The call takes a pointer to non-const text, so it gets a copy.
    std::wstring text = connectionString;
    wchar_t out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc = SQLDriverConnectW(m_dbc, nullptr, &text[0], SQL_NTS, out, 1024, &outLength, SQL_DRIVER_NOPROMPT);
    if (!OdbcSucceeded(rc)) {
        message = OdbcDiagnostics(SQL_HANDLE_DBC, m_dbc);
        return false;
    }
    m_connected = true;
    return true;
}

COdbcStatementHandle::COdbcStatementHandle(SQLHDBC dbc) {
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_handle))) m_handle = nullptr;
}

COdbcStatementHandle::~COdbcStatementHandle() {
    if (m_handle) SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

std::wstring OdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::wstring text;
    // At most four records are joined; the first call without a record ends the loop sooner.
    for (SQLSMALLINT record = 1; record <= 4; ++record) {
        wchar_t state[8] = {}, message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!OdbcSucceeded(SQLGetDiagRecW(handleType, handle, record, state, &native, message, 1024, &length))) break;
        if (!text.empty()) text += L"; ";
        text += std::wstring(state) + L" " + message;
    }
    return text.empty() ? L"（驱动程序没有说明原因）" : text;
}

std::wstring OdbcState(SQLSMALLINT handleType, SQLHANDLE handle) {
    wchar_t state[8] = {}, message[16] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state, &native, message, 16, &length);
    // The short message buffer may cut the text off. That gives SQL_SUCCESS_WITH_INFO, which
    // counts as success, and the state is whole all the same.
    return OdbcSucceeded(rc) ? std::wstring(state) : std::wstring();
}

std::wstring OdbcBraced(const std::wstring& value) {
    std::wstring out = L"{";
    for (wchar_t ch : value) {
        // The value a}b becomes {a}}b}.
        if (ch == L'}') out += L'}';
        out += ch;
    }
    return out + L"}";
}

std::wstring OdbcPathForDriver(const std::wstring& path) {
    typedef char*(CDECL * UnixName)(const wchar_t*);
    UnixName toUnix = reinterpret_cast<UnixName>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    wchar_t full[MAX_PATH * 4];
    DWORD got = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    // A path that cannot be made full, or is too long for the buffer, is used as given.
    std::wstring windowsPath = got > 0 && got < MAX_PATH * 4 ? std::wstring(full) : path;
    if (!toUnix) return windowsPath;
    char* unixPath = toUnix(windowsPath.c_str());
    if (!unixPath) return windowsPath;
    std::wstring result = WideFromUtf8(unixPath);
    // Wine allocates this string on the process heap, so it goes back there and not to free().
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}
