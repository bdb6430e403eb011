/*
 * Wraps one prepared SQLite statement behind the CDbStatement interface. Step moves to a row, and
 * the column calls then read that row directly from SQLite, turning its type codes into
 * DbValueType. Text and blobs come back as views into SQLite's own memory, so they must be used or
 * copied before the next Step or another conversion of the same column. A failed step is noted on
 * the shared connection.
 */
#include "SqliteStatement.h"

#include "SqliteConnection.h"
#include "sqlite3.h"

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

bool SqliteSingleInteger(sqlite3* db, const char* sql, long long& value, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // The handle takes the statement before rc is looked at, so each return below finalizes it.
    // After a failed prepare the pointer is null and the handle does nothing.
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(raw);
    // A query without rows ends here with SQLITE_DONE in rc, and value keeps what the caller put
    // in it.
    if (rc != SQLITE_ROW) return false;
    value = sqlite3_column_int64(raw, 0);
    rc = SQLITE_OK;
    return true;
}

CDbStatement::StepResult CSqliteStatement::Step() {
    int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW) return Row;
    if (rc == SQLITE_DONE) return Done;
    // Noted at once, since a later call on the connection can replace SQLite's error.
    m_connection.NoteError();
    return Failed;
}

int CSqliteStatement::ColumnCount() const { return sqlite3_column_count(m_statement.get()); }

std::wstring CSqliteStatement::ColumnName(int column) const {
    const wchar_t* name = static_cast<const wchar_t*>(sqlite3_column_name16(m_statement.get(), column));
    return name ? std::wstring(name) : std::wstring();
}

std::wstring CSqliteStatement::DeclaredType(int column) const {
    const wchar_t* type = static_cast<const wchar_t*>(sqlite3_column_decltype16(m_statement.get(), column));
    // SQLite gives null for a column that is an expression and not a table column, which becomes
    // an empty type.
    return type ? std::wstring(type) : std::wstring();
}

DbValueType CSqliteStatement::ColumnType(int column) const {
    switch (sqlite3_column_type(m_statement.get(), column)) {
    case SQLITE_NULL: return DbValueType::Null;
    case SQLITE_INTEGER: return DbValueType::Integer;
    case SQLITE_FLOAT: return DbValueType::Real;
    case SQLITE_BLOB: return DbValueType::Blob;
    default: return DbValueType::Text;
    }
}

long long CSqliteStatement::ColumnInteger(int column) const { return sqlite3_column_int64(m_statement.get(), column); }

double CSqliteStatement::ColumnReal(int column) const { return sqlite3_column_double(m_statement.get(), column); }

std::wstring_view CSqliteStatement::ColumnText(int column) const {
    const wchar_t* wide = static_cast<const wchar_t*>(sqlite3_column_text16(m_statement.get(), column));
    // Asked after the text call, which may convert the value to UTF-16, so the bytes counted are
    // those of the converted text. Six bytes make three units of two bytes, and the explicit
    // length keeps embedded nulls.
    size_t units = static_cast<size_t>(sqlite3_column_bytes16(m_statement.get(), column)) / sizeof(wchar_t);
    return wide ? std::wstring_view(wide, units) : std::wstring_view();
}

// One call into the connection for the value; the value's own calls then
// take no lock (the connection is used by one thread).
DbColumnValue CSqliteStatement::ColumnValue(int column) const {
    sqlite3_value* raw = sqlite3_column_value(m_statement.get(), column);
    DbColumnValue value;
    switch (sqlite3_value_type(raw)) {
    case SQLITE_NULL: return value;
    case SQLITE_INTEGER:
        value.type = DbValueType::Integer;
        value.integer = sqlite3_value_int64(raw);
        return value;
    case SQLITE_FLOAT:
        value.type = DbValueType::Real;
        value.real = sqlite3_value_double(raw);
        return value;
    default: break;
    }
    // The type is read before the text call below, because a conversion can change what SQLite
    // reports as the type.
    value.type = sqlite3_value_type(raw) == SQLITE_BLOB ? DbValueType::Blob : DbValueType::Text;
    const wchar_t* wide = static_cast<const wchar_t*>(sqlite3_value_text16(raw));
    size_t units = static_cast<size_t>(sqlite3_value_bytes16(raw)) / sizeof(wchar_t);
    if (wide) value.text = std::wstring_view(wide, units);
    return value;
}

std::string_view CSqliteStatement::ColumnBlob(int column) const {
    const char* data = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
    size_t bytes = static_cast<size_t>(sqlite3_column_bytes(m_statement.get(), column));
    // A blob of length zero also has a null pointer, so an empty view does not mean NULL;
    // ColumnType tells them apart.
    return data ? std::string_view(data, bytes) : std::string_view();
}
