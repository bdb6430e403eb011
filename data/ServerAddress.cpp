/*
 * Turns a connection file into checked server settings and then into an ODBC connection string.
 * Read refuses a missing file or one that holds a password key, and passes the section's values to
 * Set, which checks and keeps them. ConnectionString joins them with a password supplied by the
 * caller at that moment, which the object does not store.
 */
#include "ServerAddress.h"


#include <vector>

#include "OdbcHandles.h"

namespace {
const char kSection[] = "ODBC";

std::wstring FromAnsi(const char* text) {
    // With -1 the length counts the terminator: "abc" gives 4, and the resize below brings it back
    // to 3. A failed conversion ends as an empty string.
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// The section's key names, as GetPrivateProfileString lists them.
std::vector<std::string> KeysOf(const char* path) {
    std::vector<char> buffer(8192);
    DWORD got = GetPrivateProfileStringA(kSection, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), path);
    std::vector<std::string> keys;
    // The names lie one after another, each ended by a zero: for UID and PORT `at` goes 0, 4, 9
    // and stops.
    for (DWORD at = 0; at < got && buffer[at];) {
        std::string key(&buffer[at]);
        at += static_cast<DWORD>(key.size() + 1);
        keys.push_back(key);
    }
    return keys;
}

// A missing key reads as empty, so Set treats an absent value and a blank one alike.
std::wstring ValueOf(const char* path, const char* key) {
    char value[1024] = {};
    GetPrivateProfileStringA(kSection, key, "", value, sizeof value, path);
    return FromAnsi(value);
}
}  // namespace

// These values go into the connection string without braces, where a semicolon would end one and
// start another setting. An empty value passes, as the port and SSL mode may be left out.
bool IsPlainConnectionValue(const std::wstring& value) {
    if (value.find_first_of(L";{}") != std::wstring::npos) return false;
    for (wchar_t ch : value)
        if (ch < L' ') return false;
    return true;
}

bool CServerAddress::Read(const CString& dsnPath, CString& refusal) {
    const char* path = dsnPath.GetString();
    // Checked first because the profile calls give only defaults for a missing file, which would
    // then be reported as incomplete.
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        refusal = "找不到定额库的连接文件：" + dsnPath;
        return false;
    }
    for (const std::string& key : KeysOf(path)) {
        if (lstrcmpiA(key.c_str(), "PWD") == 0 || lstrcmpiA(key.c_str(), "PASSWORD") == 0) {
            refusal = "定额库的连接文件中含有密码（PWD），为安全起见不予打开。请从文件中删去密码：" + dsnPath;
            return false;
        }
    }
    return Set(ValueOf(path, "DRIVER"), ValueOf(path, "SERVER"), ValueOf(path, "PORT"), ValueOf(path, "DATABASE"),
               ValueOf(path, "UID"), ValueOf(path, "SSLMODE"), refusal);
}

bool CServerAddress::Set(const std::wstring& driver, const std::wstring& server, const std::wstring& port,
                         const std::wstring& database, const std::wstring& user, const std::wstring& sslMode, CString& refusal) {
    if (driver.empty() || server.empty() || database.empty() || user.empty()) {
        refusal = "定额库的连接文件不完整（需要 DRIVER、SERVER、DATABASE 和 UID）。";
        return false;
    }
    for (const std::wstring* value : {&driver, &server, &port, &database, &user, &sslMode}) {
        if (!IsPlainConnectionValue(*value)) {
            refusal = "定额库的连接文件中有不能使用的字符（; { }）。";
            return false;
        }
    }
    // Assigned only after every check has passed, so a refusal leaves the former address whole.
    m_driver = driver;
    m_server = server;
    m_port = port;
    m_database = database;
    m_user = user;
    m_sslMode = sslMode;
    return true;
}

std::wstring CServerAddress::ConnectionString(const std::wstring& password) const {
    // The driver's name is its own: braces around it are part of the syntax.
    std::wstring text = L"Driver={" + m_driver + L"};Server=" + m_server + L";Database=" + m_database + L";Uid=" + m_user;
    // Optional parts bring their own leading semicolon. With port 5432 and no SSL mode or password
    // the text ends in ";Port=5432;UseServerSidePrepare=0".
    if (!m_port.empty()) text += L";Port=" + m_port;
    if (!m_sslMode.empty()) text += L";SSLMode=" + m_sslMode;
    text += ServerDriverOptions();
    // A password the user typed may hold anything: braced, the one value psqlODBC unbraces.
    if (!password.empty()) text += L";Pwd=" + OdbcBraced(password);
    return text;
}

const wchar_t* ServerDriverOptions() { return L";UseServerSidePrepare=0"; }
