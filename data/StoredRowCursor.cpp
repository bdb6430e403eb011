/*
 * Runs one SELECT over a whole table and hands out its rows one at a time. The constructor
 * prepares the statement and records the columns; after each successful Next, the caller either
 * takes the values with Row or checks them with FirstDifference. Row refills a single shared
 * buffer, while FirstDifference compares against the statement's current values directly. Once
 * Next returns false, Failed separates an error from the end of the table.
 */
#include "StoredRowCursor.h"

#include <cwctype>


namespace {
std::wstring TypeOfDeclared(const wchar_t* declared) {
    std::wstring type = declared ? declared : L"";
    // Declared types may be written in either case, so the searches below work on capitals.
    for (wchar_t& ch : type) ch = static_cast<wchar_t>(towupper(ch));
    // SQLite's own affinity rules, so a column keeps its storage class.
    if (type.find(L"INT") != std::wstring::npos) return L"INTEGER";
    // The order decides when several words match: INT is tried first, so "CHARINT" becomes
    // INTEGER, while "VARCHAR(20)" gets here and becomes TEXT.
    if (type.find(L"CHAR") != std::wstring::npos || type.find(L"CLOB") != std::wstring::npos ||
        type.find(L"TEXT") != std::wstring::npos)
        return L"TEXT";
    if (type.empty() || type.find(L"BLOB") != std::wstring::npos) return L"BLOB";
    // Whatever is left ends here, so "DECIMAL(10,2)" becomes REAL.
    return L"REAL";
}

// Sets `value` in place, so that its text keeps its buffer from row to row.
void ReadValue(const CDbStatement& statement, int column, CellValue& value) {
    // Only the kind and its own field are set. The other fields may still hold an earlier row's
    // values, so a reader must look at kind first.
    switch (statement.ColumnType(column)) {
    case DbValueType::Integer:
        value.kind = CellValue::Integer;
        value.integer = statement.ColumnInteger(column);
        break;
    case DbValueType::Real:
        value.kind = CellValue::Real;
        value.real = statement.ColumnReal(column);
        break;
    case DbValueType::Text:
        value.kind = CellValue::Text;
        value.text.assign(statement.ColumnText(column));
        break;
    case DbValueType::Blob:
        value.kind = CellValue::Blob;
        value.blob.assign(statement.ColumnBlob(column));
        break;
    default: value.kind = CellValue::Null;
    }
}

// Kinds must match before values are compared, so a stored integer 1 differs from a real 1.0, and
// two nulls are equal.
bool SameValue(const CDbStatement& statement, int column, const CellValue& value) {
    switch (statement.ColumnType(column)) {
    case DbValueType::Integer: return value.kind == CellValue::Integer && value.integer == statement.ColumnInteger(column);
    case DbValueType::Real: return value.kind == CellValue::Real && value.real == statement.ColumnReal(column);
    case DbValueType::Text: return value.kind == CellValue::Text && statement.ColumnText(column) == value.text;
    case DbValueType::Blob: return value.kind == CellValue::Blob && statement.ColumnBlob(column) == value.blob;
    default: return value.kind == CellValue::Null;
    }
}
}  // namespace

CStoredRowCursor::CStoredRowCursor(CDbConnection& connection, const char* table, std::wstring& message)
    : m_connection(connection), m_table(CString(table).ToUtf16()) {
    m_statement = m_connection.Prepare(CString("SELECT * FROM ") + table, {});
    if (!m_statement) {
        message = L"不是定额库：缺少表 " + m_table + L"（" + m_connection.LastError().ToUtf16() + L"）";
        return;
    }
    int columns = m_statement->ColumnCount();
    for (int i = 0; i < columns; ++i) {
        m_columnNames.push_back(m_statement->ColumnName(i));
        std::wstring declared = m_statement->DeclaredType(i);
        m_columns.push_back({m_columnNames.back(), TypeOfDeclared(declared.c_str())});
    }
    // Sized once here and refilled by Row. When the prepare failed it stays empty, so Row never
    // touches the null statement.
    m_row.resize(static_cast<size_t>(columns));
}

const TableRow& CStoredRowCursor::Row() {
    for (size_t c = 0; c < m_row.size(); ++c) ReadValue(*m_statement, static_cast<int>(c), m_row[c]);
    return m_row;
}

bool CStoredRowCursor::Next() {
    // A failure is final, but reaching the end is not remembered: a further call would step the
    // statement again, so callers stop at the first false.
    if (!m_statement || m_failed) return false;
    CDbStatement::StepResult step = m_statement->Step();
    if (step == CDbStatement::Row) return true;
    m_failed = step == CDbStatement::Failed;
    return false;
}

bool CStoredRowCursor::Failed(std::wstring& message) const {
    if (m_failed) message = L"读取表 " + m_table + L" 失败：" + m_connection.LastError().ToUtf16();
    return m_failed;
}

int CStoredRowCursor::FirstDifference(const TableRow& row) const {
    int columns = static_cast<int>(m_columnNames.size());
    // A row of another length is reported as a difference in column 0: four values against five
    // columns give 0, just as a differing first value does.
    if (static_cast<int>(row.size()) != columns) return 0;
    for (int c = 0; c < columns; ++c)
        if (!SameValue(*m_statement, c, row[static_cast<size_t>(c)])) return c;
    return -1;
}
