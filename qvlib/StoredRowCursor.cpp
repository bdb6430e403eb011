/*
 * Walks one SQLite table row by row, keeping each value's stored type. After construction the
 * caller steps with Next; while that gives true, Row fetches the current row or FirstDifference
 * compares it with another. Row refills one shared m_row, so its reference shows only the row last
 * fetched. Once Next gives false, Failed tells a read error from the end of the table.
 */
#include "StoredRowCursor.h"

#include <cstring>
#include <cwctype>

#include "sqlite3.h"

namespace {
// The order of the tests matters: INT wins over CHAR, as in SQLite. For example, varchar(20)
// becomes TEXT, double becomes REAL, and a column without a declared type becomes BLOB.
std::wstring TypeOfDeclared(const wchar_t* declared) {
    std::wstring type = declared ? declared : L"";
    for (wchar_t& ch : type) ch = static_cast<wchar_t>(towupper(ch));
    // SQLite's own affinity rules, so a column keeps its storage class.
    if (type.find(L"INT") != std::wstring::npos) return L"INTEGER";
    if (type.find(L"CHAR") != std::wstring::npos || type.find(L"CLOB") != std::wstring::npos ||
        type.find(L"TEXT") != std::wstring::npos)
        return L"TEXT";
    if (type.empty() || type.find(L"BLOB") != std::wstring::npos) return L"BLOB";
    return L"REAL";
}

// Sets `value` in place, so that its text keeps its buffer from row to row.
void ReadValue(sqlite3_stmt* statement, int column, CellValue& value) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        value.kind = CellValue::Integer;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.kind = CellValue::Real;
        value.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT: {
        const wchar_t* text = static_cast<const wchar_t*>(sqlite3_column_text16(statement, column));
        // Asked after the text, because fetching it as UTF-16 may convert it and change the
        // length. Using the length instead of the terminator keeps embedded NULs; halving it turns
        // bytes into wchar_t units.
        int bytes = sqlite3_column_bytes16(statement, column);
        value.kind = CellValue::Text;
        value.text.assign(text, text + bytes / 2);
        break;
    }
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        int bytes = sqlite3_column_bytes(statement, column);
        value.kind = CellValue::Blob;
        value.blob.assign(data, data + bytes);
        break;
    }
    default: value.kind = CellValue::Null;
    }
}

// Compares in SQLite's own buffers without copying. The kinds must agree, so integer 1 differs
// from real 1.0. The zero-length tests keep memcmp away from the null pointer SQLite gives for an
// empty blob.
bool SameValue(sqlite3_stmt* statement, int column, const CellValue& value) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return value.kind == CellValue::Integer && value.integer == sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return value.kind == CellValue::Real && value.real == sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        if (value.kind != CellValue::Text) return false;
        const void* text = sqlite3_column_text16(statement, column);
        size_t bytes = static_cast<size_t>(sqlite3_column_bytes16(statement, column));
        return bytes == value.text.size() * sizeof(wchar_t) && (bytes == 0 || memcmp(text, value.text.data(), bytes) == 0);
    }
    case SQLITE_BLOB: {
        if (value.kind != CellValue::Blob) return false;
        const void* data = sqlite3_column_blob(statement, column);
        size_t bytes = static_cast<size_t>(sqlite3_column_bytes(statement, column));
        return bytes == value.blob.size() && (bytes == 0 || memcmp(data, value.blob.data(), bytes) == 0);
    }
    default: return value.kind == CellValue::Null;
    }
}
}  // namespace

// The table name enters the SQL as given, so a keyword must arrive already quoted. If preparing
// fails, the reason is only in `message`: the cursor has no columns, Next gives false and Failed
// does too.
CStoredRowCursor::CStoredRowCursor(CSqliteConnection& connection, const char* table, std::wstring& message)
    : m_connection(connection), m_table(CString(table).ToUtf16()) {
    m_statement = m_connection.Prepare(CString("SELECT * FROM ") + table, {});
    if (!m_statement) {
        message = L"不是定额库：缺少表 " + m_table + L"（" + m_connection.LastError().ToUtf16() + L"）";
        return;
    }
    int columns = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < columns; ++i) {
        m_columnNames.push_back(static_cast<const wchar_t*>(sqlite3_column_name16(m_statement.get(), i)));
        m_columns.push_back({m_columnNames.back(), TypeOfDeclared(static_cast<const wchar_t*>(sqlite3_column_decltype16(m_statement.get(), i)))});
    }
    m_row.resize(static_cast<size_t>(columns));
}

// Valid only after Next has returned true.
const TableRow& CStoredRowCursor::Row() {
    for (size_t c = 0; c < m_row.size(); ++c) ReadValue(m_statement.get(), static_cast<int>(c), m_row[c]);
    return m_row;
}

bool CStoredRowCursor::Next() {
    if (!m_statement || m_failed) return false;
    int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW) return true;
    // The failure is remembered because another sqlite3_step could start the query again from its
    // first row.
    if (rc != SQLITE_DONE) {
        m_connection.NoteError();
        m_failed = true;
    }
    return false;
}

bool CStoredRowCursor::Failed(std::wstring& message) const {
    if (m_failed) message = L"读取表 " + m_table + L" 失败：" + m_connection.LastError().ToUtf16();
    return m_failed;
}

// Gives the first differing column, or -1 when all are equal. A row of another width gives 0, the
// same as a difference in the first column.
int CStoredRowCursor::FirstDifference(const TableRow& row) const {
    int columns = static_cast<int>(m_columnNames.size());
    if (static_cast<int>(row.size()) != columns) return 0;
    for (int c = 0; c < columns; ++c)
        if (!SameValue(m_statement.get(), c, row[static_cast<size_t>(c)])) return c;
    return -1;
}
