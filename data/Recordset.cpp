/*
 * Steps a prepared statement forward and hands out the current row's values in several forms. Open
 * prepares the statement, copies the column names and takes the first step; MoveNext takes the
 * later ones, and m_bOnRow records whether a row is there to read. The getters by name look up the
 * position and pass on to those by position. Integers and reals come out as the same decimal text
 * whichever text getter is used.
 */
#include "Recordset.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>


bool CRecordset::Open(CDbConnection& connection, const CString& sql, const SqlParams& params) {
    Close();
    m_pConnection = &connection;
    m_statement = connection.Prepare(sql, params);
    if (!m_statement) return false;
    int columns = m_statement->ColumnCount();
    for (int i = 0; i < columns; ++i) {
        std::wstring name = m_statement->ColumnName(i);
        m_columnNames.push_back(CString::FromUtf16(name.c_str(), static_cast<int>(name.size())));
    }
    // An empty result is no failure: Open returns true with IsEOF already true. Only a failed step
    // closes the recordset.
    if (!Step()) {
        Close();
        return false;
    }
    return true;
}

// Three outcomes become two facts: m_bOnRow says whether there is a row, the result whether the
// step worked. The end of the rows is false for the first and true for the second.
bool CRecordset::Step() {
    CDbStatement::StepResult step = m_statement->Step();
    m_bOnRow = step == CDbStatement::Row;
    return step != CDbStatement::Failed;
}

bool CRecordset::MoveNext() {
    // Once past the last row the statement is not stepped again, and a further call returns false.
    if (!m_bOnRow) return false;
    if (Step()) return true;
    Close();
    return false;
}

namespace {
// Column names match without regard to the case of their ASCII letters, as
// the library's provider matched them; other bytes (GBK) match as they are.
bool SameColumnName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        // The bytes are equal at this point, so a zero means both names ended together; a shorter
        // name has already differed.
        if (x == 0) return true;
    }
}
}  // namespace

// The first match wins when a query yields the same name twice.
int CRecordset::ColumnIndex(const char* column) const {
    for (size_t i = 0; i < m_columnNames.size(); ++i)
        if (SameColumnName(m_columnNames[i].GetString(), column)) return static_cast<int>(i);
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
    // 12.0 becomes "12" and 0.5 stays "0.5". Whole values from 1e15 on take the second format, so
    // 1e15 reads "1e+15"; the limit keeps the plain form to 15 digits and within the buffer.
    int length = std::floor(value) == value && std::fabs(value) < 1e15 ? snprintf(text, sizeof text, "%.0f", value)
                                                                       : snprintf(text, sizeof text, "%.15g", value);
    // snprintf returns the length it wanted, so the result is held to what 32 characters with
    // their terminator can contain.
    return length < 0 ? 0 : (length > 31 ? 31 : length);
}
}  // namespace

bool CRecordset::GetText(int position, CString& text, bool& isNull) const {
    text.Empty();
    isNull = false;
    // False means there was nothing to read; a NULL returns true with isNull set, so callers must
    // test both.
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    const CDbStatement& statement = *m_statement;
    switch (statement.ColumnType(position)) {
    case DbValueType::Null:
        isNull = true;
        return true;
    case DbValueType::Integer:
        text.Format("%lld", statement.ColumnInteger(position));
        return true;
    case DbValueType::Real: {
        char real[32];
        int length = FormatReal(statement.ColumnReal(position), real);
        text = CString(real, length);
        return true;
    }
    default: {
        std::wstring_view wide = statement.ColumnText(position);
        text = CString::FromUtf16(wide.data(), static_cast<int>(wide.size()));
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
    DbColumnValue value = m_statement->ColumnValue(position);
    if (value.type == DbValueType::Null) {
        isNull = true;
        return true;
    }
    if (value.type == DbValueType::Integer || value.type == DbValueType::Real) {
        CString narrow;
        bool unused = false;
        // Numbers go through GetText so that both forms agree. NULL was dealt with above, hence
        // the unused flag.
        GetText(position, narrow, unused);
        text = narrow.ToUtf16();
        return true;
    }
    text.assign(value.text);
    return true;
}

bool CRecordset::GetTextView(int position, std::wstring_view& text, bool& isNull, Digits& digits) const {
    text = std::wstring_view();
    isNull = false;
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    DbColumnValue value = m_statement->ColumnValue(position);
    switch (value.type) {
    case DbValueType::Null:
        isNull = true;
        return true;
    case DbValueType::Integer: {
        // Digits are written backwards from the end of the buffer: -120 puts down 0, 2, 1, then
        // the minus sign, and the view starts there. A 64-bit value needs at most 20 of the 32
        // places.
        wchar_t* end = digits + 32;
        wchar_t* start = end;
        // Negating in unsigned arithmetic also holds for the smallest long long, whose positive
        // counterpart does not fit the signed type.
        unsigned long long magnitude = value.integer < 0 ? 0ull - static_cast<unsigned long long>(value.integer) : value.integer;
        // The loop body runs at least once, so that zero gives "0" and not an empty text.
        do {
            *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value.integer < 0) *--start = L'-';
        text = std::wstring_view(start, static_cast<size_t>(end - start));
        return true;
    }
    case DbValueType::Real: {
        char real[32];
        int length = FormatReal(value.real, real);
        for (int i = 0; i < length; ++i) digits[i] = static_cast<unsigned char>(real[i]);
        text = std::wstring_view(digits, static_cast<size_t>(length));
        return true;
    }
    default:
        text = value.text;
        return true;
    }
}

long long CRecordset::GetKey(int position) const {
    long long key = 0;
    if (GetInteger(position, key)) return key;
    CString text;
    bool isNull = false;
    GetText(position, text, isNull);
    // Text is read up to its first non-digit, "12a" as 12; NULL or no row leaves the text empty
    // and gives 0.
    return _atoi64(text);
}

bool CRecordset::GetInteger(int position, long long& value) const {
    if (!m_bOnRow || position < 0 || position >= GetColumnCount()) return false;
    DbColumnValue read = m_statement->ColumnValue(position);
    if (read.type != DbValueType::Integer) return false;
    value = read.integer;
    return true;
}

CString CRecordset::GetFirstColumnName() const {
    return m_columnNames.empty() ? CString() : m_columnNames.front();
}

// Frees the statement, so text views obtained from it end here. Harmless when already closed,
// which lets Open begin with it.
void CRecordset::Close() {
    m_statement.reset();
    m_columnNames.clear();
    m_bOnRow = false;
}
