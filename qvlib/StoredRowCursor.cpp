#include "StoredRowCursor.h"

#include <cstring>

#include "sqlite3.h"

namespace {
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

CStoredRowCursor::CStoredRowCursor(CSqliteConnection& connection, const char* table, std::wstring& message)
    : m_connection(connection), m_table(CString(table).ToUtf16()) {
    m_statement = m_connection.Prepare(CString("SELECT * FROM ") + table, {});
    if (!m_statement) {
        message = L"无法读取表 " + m_table + L"：" + m_connection.LastError().ToUtf16();
        return;
    }
    int columns = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < columns; ++i) m_columnNames.push_back(static_cast<const wchar_t*>(sqlite3_column_name16(m_statement.get(), i)));
}

bool CStoredRowCursor::Next() {
    if (!m_statement || m_failed) return false;
    int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW) return true;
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

int CStoredRowCursor::FirstDifference(const TableRow& row) const {
    int columns = static_cast<int>(m_columnNames.size());
    if (static_cast<int>(row.size()) != columns) return 0;
    for (int c = 0; c < columns; ++c)
        if (!SameValue(m_statement.get(), c, row[static_cast<size_t>(c)])) return c;
    return -1;
}
