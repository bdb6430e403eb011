#include "Recordset.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "sqlite3.h"

bool CRecordset::Open(CSqliteConnection& connection, const CString& sql, const SqlParams& params) {
    Close();
    m_pConnection = &connection;
    m_statement = connection.Prepare(sql, params);
    if (!m_statement) return false;
    int columns = sqlite3_column_count(m_statement.get());
    for (int i = 0; i < columns; ++i)
        m_columnNames.push_back(CString::FromUtf16(static_cast<const wchar_t*>(sqlite3_column_name16(m_statement.get(), i))));
    if (!Step()) {
        Close();
        return false;
    }
    return true;
}

bool CRecordset::Step() {
    int rc = sqlite3_step(m_statement.get());
    m_bOnRow = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    m_pConnection->NoteError();
    return false;
}

bool CRecordset::MoveNext() {
    if (!m_bOnRow) return false;
    if (Step()) return true;
    Close();
    return false;
}

int CRecordset::ColumnIndex(const char* column) const {
    // Column names match without regard to case, as the library's provider matched them.
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (sqlite3_stricmp(m_columnNames[i].GetString(), column) == 0) return static_cast<int>(i);
    return -1;
}

bool CRecordset::GetText(const char* column, CString& text, bool& isNull) const {
    int index = ColumnIndex(column);
    if (index < 0 && m_pConnection) m_pConnection->NoteError(CString("no such column: ") + column);
    return index >= 0 && GetText(index, text, isNull);
}

namespace {
// A real number as a variant converts it: whole values without a fraction.
int FormatReal(double value, char (&text)[32]) {
    int length = std::floor(value) == value && std::fabs(value) < 1e15 ? snprintf(text, sizeof text, "%.0f", value)
                                                                       : snprintf(text, sizeof text, "%.15g", value);
    return length < 0 ? 0 : (length > 31 ? 31 : length);
}
}  // namespace

bool CRecordset::GetText(int position, CString& text, bool& isNull) const {
    text.Empty();
    isNull = false;
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, position)) {
    case SQLITE_NULL:
        isNull = true;
        return true;
    case SQLITE_INTEGER:
        text.Format("%lld", sqlite3_column_int64(statement, position));
        return true;
    case SQLITE_FLOAT: {
        char real[32];
        int length = FormatReal(sqlite3_column_double(statement, position), real);
        text = CString(real, length);
        return true;
    }
    default: {
        const void* wide = sqlite3_column_text16(statement, position);
        int bytes = sqlite3_column_bytes16(statement, position);
        text = CString::FromUtf16(static_cast<const wchar_t*>(wide), bytes / static_cast<int>(sizeof(wchar_t)));
        return true;
    }
    }
}

bool CRecordset::GetWideText(const char* column, std::wstring& text, bool& isNull) const {
    int index = ColumnIndex(column);
    if (index < 0 && m_pConnection) m_pConnection->NoteError(CString("no such column: ") + column);
    return index >= 0 && GetWideText(index, text, isNull);
}

bool CRecordset::GetWideText(int position, std::wstring& text, bool& isNull) const {
    text.clear();
    isNull = false;
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    sqlite3_stmt* statement = m_statement.get();
    int type = sqlite3_column_type(statement, position);
    if (type == SQLITE_NULL) {
        isNull = true;
        return true;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        CString narrow;
        bool unused = false;
        GetText(position, narrow, unused);
        text = narrow.ToUtf16();
        return true;
    }
    const wchar_t* wide = static_cast<const wchar_t*>(sqlite3_column_text16(statement, position));
    int bytes = sqlite3_column_bytes16(statement, position);
    if (wide) text.assign(wide, static_cast<size_t>(bytes) / sizeof(wchar_t));
    return true;
}

bool CRecordset::GetTextView(int position, std::wstring_view& text, bool& isNull, Digits& digits) const {
    text = std::wstring_view();
    isNull = false;
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, position)) {
    case SQLITE_NULL:
        isNull = true;
        return true;
    case SQLITE_INTEGER: {
        long long value = sqlite3_column_int64(statement, position);
        wchar_t* end = digits + 32;
        wchar_t* start = end;
        unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
        do {
            *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) *--start = L'-';
        text = std::wstring_view(start, static_cast<size_t>(end - start));
        return true;
    }
    case SQLITE_FLOAT: {
        char real[32];
        int length = FormatReal(sqlite3_column_double(statement, position), real);
        for (int i = 0; i < length; ++i) digits[i] = static_cast<unsigned char>(real[i]);
        text = std::wstring_view(digits, static_cast<size_t>(length));
        return true;
    }
    default: {
        const wchar_t* wide = static_cast<const wchar_t*>(sqlite3_column_text16(statement, position));
        size_t units = static_cast<size_t>(sqlite3_column_bytes16(statement, position)) / sizeof(wchar_t);
        if (wide) text = std::wstring_view(wide, units);
        return true;
    }
    }
}

long long CRecordset::GetKey(int position) const {
    long long key = 0;
    if (GetInteger(position, key)) return key;
    CString text;
    bool isNull = false;
    GetText(position, text, isNull);
    return _atoi64(text);
}

bool CRecordset::GetInteger(int position, long long& value) const {
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    if (sqlite3_column_type(m_statement.get(), position) != SQLITE_INTEGER) return false;
    value = sqlite3_column_int64(m_statement.get(), position);
    return true;
}

CString CRecordset::GetFirstColumnName() const {
    return m_columnNames.empty() ? CString() : m_columnNames.front();
}

void CRecordset::Close() {
    m_statement.reset();
    m_columnNames.clear();
    m_bOnRow = false;
}
