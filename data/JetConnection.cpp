/*
 * Reads the tables of an Access file through an ODBC driver. Connect picks the driver, refuses
 * paths that cannot be handed to it and opens the file; Tables, Columns, CountRows and ReadRows
 * then each work on a statement of their own. Columns comes before ReadRows, because the SQLite
 * type it finds for a column decides how ReadValue fetches it, and a caller may clear that type to
 * skip the column. These steps report failure by false or null and a message for the user, with
 * the driver's own diagnostics where it gives some.
 */
#include "JetConnection.h"

#include <cwctype>

#include "OdbcHandles.h"

namespace {
const wchar_t kSystemDriver[] = L"Microsoft Access Driver (*.mdb)";

bool Succeeded(SQLRETURN rc) { return OdbcSucceeded(rc); }

std::wstring Lower(std::wstring text) {
    for (wchar_t& ch : text) ch = static_cast<wchar_t>(towlower(ch));
    return text;
}

using Statement = COdbcStatementHandle;

std::wstring Column(SQLHSTMT statement, SQLUSMALLINT position) {
    // Meant for short catalogue entries: one call takes at most 511 characters. NULL and a failed
    // read both come back as an empty string.
    wchar_t buffer[512] = {};
    SQLLEN length = 0;
    if (!Succeeded(SQLGetData(statement, position, SQL_C_WCHAR, buffer, sizeof buffer, &length)) || length == SQL_NULL_DATA)
        return std::wstring();
    return buffer;
}

// The nearest SQLite type of an ODBC SQL type.
std::wstring SqliteTypeOf(short sqlType, const std::wstring& typeName) {
    // The MDBTools driver gives some types by name only (SQL type 0).
    std::wstring name = Lower(typeName);
    // Comes before the switch, where type 0 would fall through to TEXT.
    if (sqlType == 0 && (name == L"bool" || name == L"boolean" || name == L"bit" || name == L"yesno")) return L"INTEGER";
    if (sqlType == 0 && (name == L"binary" || name == L"ole" || name == L"longbinary")) return L"BLOB";
    switch (sqlType) {
    case SQL_BIT: case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: return L"INTEGER";
    // Exact decimals are counted as REAL too, so they are read as doubles.
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL: return L"REAL";
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return L"BLOB";
    // What is left, dates included, is fetched as the text the driver makes of it.
    default: return L"TEXT";
    }
}

// A table name as the driver reads it in brackets.
std::wstring Bracketed(const std::wstring& table) { return L"[" + table + L"]"; }

bool FitsAnsiCodePage(const std::wstring& text) {
    // WideCharToMultiByte fails on a length of 0, which would make an empty text look unfit.
    if (text.empty()) return true;
    BOOL usedDefault = FALSE;
    // No output buffer is given; the call only tells whether a character had to be replaced. The
    // flag stops Windows from passing off a similar letter as a fit.
    int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    &usedDefault);
    return bytes > 0 && !usedDefault;
}

// The name is for messages: 936 is shown as GBK, another page by its number, such as 代码页 1252.
std::wstring AnsiCodePageName() { return GetACP() == 936 ? std::wstring(L"GBK") : L"代码页 " + std::to_wstring(GetACP()); }

// Values are set in place, so that a row read over the previous one keeps
// its text buffers.
void SetNull(CellValue& value) { value.kind = CellValue::Null; }
// Text or a blob from an earlier row may still be in the cell, so readers must go by its kind.
void SetInteger(CellValue& value, long long number) { value.kind = CellValue::Integer; value.integer = number; }

// Reads one cell of the current row in the way the column's SQLite type asks for; `position`
// counts from 1. INTEGER and REAL take a single call, while text and blobs are collected in parts.
// On false the driver's reason is still on the statement, where ReadRows picks it up.
bool ReadValue(SQLHSTMT statement, SQLUSMALLINT position, const JetColumn& column, CellValue& value) {
    SQLLEN indicator = 0;
    if (column.sqliteType.empty()) {  // a column the caller does not want
        SetNull(value);
        return true;
    }
    if (column.sqliteType == L"INTEGER" && column.sqlType != SQL_BIGINT) {
        // 32 bits: the widest whole number Jet stores, and a C type every driver converts to.
        SQLINTEGER number = 0;
        if (!Succeeded(SQLGetData(statement, position, SQL_C_SLONG, &number, sizeof number, &indicator))) return false;
        // The MDBTools driver gives a negative 16-bit Integer as its unsigned
        // value (and converts to no 16-bit C type): take the sign back.
        long long whole = number;
        // An unsigned 65535 becomes -1 and 40000 becomes -25536. A driver that already gives -1 is
        // not affected, and wider integer types are left out because 40000 is a proper value
        // there.
        if (column.sqlType == SQL_SMALLINT && whole > 32767 && whole < 65536) whole -= 65536;
        if (indicator == SQL_NULL_DATA) SetNull(value);
        else SetInteger(value, whole);
        return true;
    }
    if (column.sqliteType == L"INTEGER") {
        // A 64-bit number does not fit the C type used above, so it comes as digits; a sign and 19
        // digits fit well within the buffer.
        wchar_t digits[32] = {};
        if (!Succeeded(SQLGetData(statement, position, SQL_C_WCHAR, digits, sizeof digits, &indicator))) return false;
        if (indicator == SQL_NULL_DATA) SetNull(value);
        else SetInteger(value, _wtoi64(digits));
        return true;
    }
    if (column.sqliteType == L"REAL") {
        double number = 0;
        if (!Succeeded(SQLGetData(statement, position, SQL_C_DOUBLE, &number, sizeof number, &indicator))) return false;
        if (indicator == SQL_NULL_DATA) {
            SetNull(value);
        } else {
            value.kind = CellValue::Real;
            value.real = number;
        }
        return true;
    }
    bool binary = column.sqliteType == L"BLOB";
    SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_WCHAR;
    // The cell is reused from row to row and the parts below are appended, so old contents must go
    // first.
    value.text.clear();
    value.blob.clear();
    char buffer[4096];
    for (;;) {
        // Each call for the same column continues where the last one stopped. While more remains
        // the driver answers with success and a truncation notice, so the loop goes on.
        SQLRETURN rc = SQLGetData(statement, position, cType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA) break;
        if (!Succeeded(rc)) return false;
        if (indicator == SQL_NULL_DATA) {
            SetNull(value);
            return true;
        }
        // A text part ends with a NUL that is not part of the value.
        size_t room = binary ? sizeof buffer : sizeof buffer - sizeof(wchar_t);
        // The indicator holds what was left before this call, not what was delivered. For a text
        // of 5000 characters it says 10000, 5906 and 1812 bytes; with room for 4094, the parts are
        // 2047, 2047 and 906 characters.
        size_t part = indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) > room ? room : static_cast<size_t>(indicator);
        if (binary) value.blob.append(buffer, part);
        else value.text.append(reinterpret_cast<const wchar_t*>(buffer), part / sizeof(wchar_t));
        // Plain success marks the last part; asking again would only give SQL_NO_DATA.
        if (rc == SQL_SUCCESS) break;
    }
    // Set after the loop, so an empty value ends as Text or Blob of length 0 and stays distinct
    // from NULL.
    value.kind = binary ? CellValue::Blob : CellValue::Text;
    return true;
}
}  // namespace

std::vector<std::wstring> CJetConnection::InstalledDrivers() {
    std::vector<std::wstring> drivers;
    SQLHENV env = nullptr;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return drivers;
    // ODBC wants the version declared before the environment is used for anything else.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    wchar_t name[256], attributes[1024];
    SQLSMALLINT nameLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The first call starts the list and the later ones move along it, until the driver manager
    // has no more names.
    while (Succeeded(SQLDriversW(env, direction, name, 256, &nameLength, attributes, 1024, &attributesLength))) {
        drivers.push_back(name);
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return drivers;
}

std::unique_ptr<CJetConnection> CJetConnection::Connect(const std::wstring& path, const std::wstring& driver, std::wstring& message) {
    // A driver named by the caller is taken as it is, without a look at the installed ones.
    std::wstring chosen = driver;
    if (chosen.empty()) {
        // The system's own driver first, then the Unicode build of another (its name ends in W), then any.
        std::vector<std::wstring> candidates;
        for (const std::wstring& name : InstalledDrivers()) {
            std::wstring lower = Lower(name);
            if (lower.find(L"mdb") != std::wstring::npos || lower.find(L"access") != std::wstring::npos) candidates.push_back(name);
        }
        // Each of the two loops keeps its first match, and chosen.empty() stops it from being
        // replaced. The name must begin with the whole constant, closing bracket included, so
        // "Microsoft Access Driver (*.mdb, *.accdb)" does not match here and is left to the last
        // rule.
        for (const std::wstring& name : candidates)
            if (chosen.empty() && Lower(name).find(Lower(kSystemDriver)) == 0) chosen = name;
        for (const std::wstring& name : candidates)
            if (chosen.empty() && !name.empty() && name.back() == L'W') chosen = name;
        if (chosen.empty() && !candidates.empty()) chosen = candidates.front();
        if (chosen.empty()) {
            message = L"没有找到 Access 的 ODBC 驱动程序（\"Microsoft Access Driver (*.mdb)\" 或名称含 MDB、Access 的驱动）；可用 --driver 指定";
            return nullptr;
        }
    }
    // Owned from here on, so each early return below also destroys the half-made connection.
    std::unique_ptr<CJetConnection> connection(new CJetConnection());
    connection->m_driver = chosen;
    if (!connection->m_handle->IsValid()) {
        message = L"无法初始化 ODBC";
        return nullptr;
    }
    // The MDBTools driver does not read a braced DBQ value, so the path goes
    // in bare and a path that could end it and add attributes is refused.
    std::wstring driverPath = OdbcPathForDriver(path);
    // The drivers take the file name in the ANSI code page on the way (and
    // then find no file, saying nothing): a path it cannot hold is refused.
    if (!FitsAnsiCodePage(driverPath) || !FitsAnsiCodePage(path)) {
        message = L"路径中有 " + AnsiCodePageName() + L" 无法表示的字符，不能交给 ODBC 驱动程序：" + path +
                  L"\n请把 Access 文件复制到只含这些字符的路径下再导入。";
        return nullptr;
    }
    // In C:\a;b.mdb the value would end at C:\a, and b.mdb would be read as a further attribute.
    if (driverPath.find_first_of(L";{}") != std::wstring::npos) {
        message = L"路径中含有 ; { } 之一，不能交给 ODBC 驱动程序：" + path;
        return nullptr;
    }
    std::wstring text = L"DRIVER=" + OdbcBraced(chosen) + L";DBQ=" + driverPath + L";";
    std::wstring reason;
    if (!connection->m_handle->Connect(text, reason)) {
        message = L"ODBC 驱动程序 " + chosen + L" 无法打开文件：" + reason;
        return nullptr;
    }
    return connection;
}

CJetConnection::CJetConnection() : m_handle(new COdbcConnectionHandle()) {}

CJetConnection::~CJetConnection() = default;

void* CJetConnection::Dbc() const { return m_handle->Get(); }

std::wstring CJetConnection::Diagnostics(short handleType, void* handle) const { return OdbcDiagnostics(handleType, handle); }

bool CJetConnection::Tables(std::vector<std::wstring>& tables, std::wstring& message) {
    tables.clear();
    {
        // The inner block destroys this statement before the fallback below opens others on the
        // same connection.
        Statement statement(Dbc());
        wchar_t type[] = L"TABLE";
        if (statement.Get() && Succeeded(SQLTablesW(statement.Get(), nullptr, 0, nullptr, 0, nullptr, 0, type, SQL_NTS))) {
            while (Succeeded(SQLFetch(statement.Get()))) {
                std::wstring kind = Column(statement.Get(), 4);
                // The driver was asked for tables only, but the kind is checked again; an empty
                // one is taken as a table.
                if (kind.empty() || Lower(kind) == L"table") tables.push_back(Column(statement.Get(), 3));
            }
            // Once the call itself has worked its list is final, even when empty; the catalogue is
            // read only if the call fails.
            return true;
        }
    }
    // A driver without SQLTablesW (the Unicode MDBTools driver): the file's
    // own catalogue lists its tables, type 1 being a local table.
    std::vector<JetColumn> columns;
    if (!Columns(L"MSysObjects", columns, message)) return false;
    int nameColumn = -1, typeColumn = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i].sqliteType.clear();  // not read: the driver mishandles some of its binary columns
        // Only these two columns get a type back. The others stay in the list, because ReadRows
        // compares the number of columns and matches them by position, but their cells come out as
        // NULL.
        if (Lower(columns[i].name) == L"name") nameColumn = static_cast<int>(i), columns[i].sqliteType = L"TEXT";
        if (Lower(columns[i].name) == L"type") typeColumn = static_cast<int>(i), columns[i].sqliteType = L"INTEGER";
    }
    if (nameColumn < 0 || typeColumn < 0) {
        message = L"无法列出文件中的表";
        return false;
    }
    return ReadRows(L"MSysObjects", columns, [&](TableRow& row) {
        const CellValue& type = row[static_cast<size_t>(typeColumn)];
        const CellValue& name = row[static_cast<size_t>(nameColumn)];
        // Local tables whose names begin with msys, in any case, are the file's own system tables
        // and are left out.
        if (type.kind == CellValue::Integer && type.integer == 1 && name.kind == CellValue::Text &&
            Lower(name.text).compare(0, 4, L"msys") != 0)
            tables.push_back(name.text);
        return true;
    }, message);
}

bool CJetConnection::Columns(const std::wstring& table, std::vector<JetColumn>& columns, std::wstring& message) {
    columns.clear();
    Statement statement(Dbc());
    // A copy, since the ODBC call takes a pointer to characters that are not const.
    std::wstring name = table;
    if (!statement.Get() ||
        !Succeeded(SQLColumnsW(statement.Get(), nullptr, 0, nullptr, 0, &name[0], static_cast<SQLSMALLINT>(name.size()), nullptr, 0))) {
        message = L"无法读取表 " + table + L" 的列：" + (statement.Get() ? Diagnostics(SQL_HANDLE_STMT, statement.Get()) : L"");
        return false;
    }
    while (Succeeded(SQLFetch(statement.Get()))) {
        JetColumn column;
        column.name = Column(statement.Get(), 4);
        SQLSMALLINT type = 0;
        SQLLEN length = 0;
        // If this read fails the type stays 0, and SqliteTypeOf then goes by the type's name where
        // it knows it.
        SQLGetData(statement.Get(), 5, SQL_C_SSHORT, &type, sizeof type, &length);
        column.sqlType = type;
        column.typeName = Column(statement.Get(), 6);
        column.sqliteType = SqliteTypeOf(type, column.typeName);
        columns.push_back(column);
    }
    return true;
}

bool CJetConnection::CountRows(const std::wstring& table, long long& count, std::wstring& message) {
    Statement statement(Dbc());
    std::wstring sql = L"SELECT COUNT(*) FROM " + Bracketed(table);
    // The steps run from left to right and stop at the first failure. The message asks for
    // diagnostics only if there is a statement handle to ask.
    if (!statement.Get() || !Succeeded(SQLExecDirectW(statement.Get(), &sql[0], SQL_NTS)) || !Succeeded(SQLFetch(statement.Get()))) {
        message = L"无法统计表 " + table + L" 的行数：" + (statement.Get() ? Diagnostics(SQL_HANDLE_STMT, statement.Get()) : L"");
        return false;
    }
    // As text: the MDBTools driver gives no sound 32-bit number for COUNT(*).
    wchar_t digits[32] = {};
    SQLLEN length = 0;
    if (!Succeeded(SQLGetData(statement.Get(), 1, SQL_C_WCHAR, digits, sizeof digits, &length)) || length == SQL_NULL_DATA) {
        message = L"无法统计表 " + table + L" 的行数：" + Diagnostics(SQL_HANDLE_STMT, statement.Get());
        return false;
    }
    count = _wtoi64(digits);
    return true;
}

bool CJetConnection::ReadRows(const std::wstring& table, const std::vector<JetColumn>& columns,
                              const std::function<bool(TableRow&)>& onRow, std::wstring& message) {
    Statement statement(Dbc());
    // The star gives the columns in the table's order, and `columns` must be in that same order.
    std::wstring sql = L"SELECT * FROM " + Bracketed(table);
    if (!statement.Get() || !Succeeded(SQLExecDirectW(statement.Get(), &sql[0], SQL_NTS))) {
        message = L"无法读取表 " + table + L"：" + (statement.Get() ? Diagnostics(SQL_HANDLE_STMT, statement.Get()) : L"");
        return false;
    }
    SQLSMALLINT count = 0;
    SQLNumResultCols(statement.Get(), &count);
    // Values are matched to columns by position alone; with another count they could be read under
    // a wrong name and type.
    if (count != static_cast<SQLSMALLINT>(columns.size())) {
        message = L"表 " + table + L" 的列数与目录不符";
        return false;
    }
    // One row serves the whole table, so onRow must copy or move out what it wants to keep: the
    // next fetch overwrites it.
    TableRow row(columns.size());
    SQLRETURN rc;
    while (Succeeded(rc = SQLFetch(statement.Get()))) {
        for (size_t i = 0; i < columns.size(); ++i) {
            // Cells are fetched from left to right, the order that ODBC drivers can be relied on
            // to support for SQLGetData.
            if (!ReadValue(statement.Get(), static_cast<SQLUSMALLINT>(i + 1), columns[i], row[i])) {
                message = L"读取表 " + table + L" 的列 " + columns[i].name + L" 失败：" + Diagnostics(SQL_HANDLE_STMT, statement.Get());
                return false;
            }
        }
        // False from onRow means that the caller has seen enough, so the early stop counts as
        // success and sets no message.
        if (!onRow(row)) return true;
    }
    // The loop ends on any result but success; only SQL_NO_DATA is the real end of the table. Rows
    // handed to onRow before a failure are not taken back.
    if (rc != SQL_NO_DATA) {
        message = L"读取表 " + table + L" 失败：" + Diagnostics(SQL_HANDLE_STMT, statement.Get());
        return false;
    }
    return true;
}
