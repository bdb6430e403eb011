#pragma once
// The rows of one query, read forward only, column by column as text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../framework/CString.h"
#include "DbConnection.h"

class CRecordset {
public:
    CRecordset() = default;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the query and stands on its first row. False when the statement
    // fails; the recordset is then closed and at its end.
    bool Open(CDbConnection& connection, const CString& sql, const SqlParams& params);
    bool IsOpen() const { return m_statement != nullptr; }
    // True after the last row, after an error, and when closed.
    bool IsEOF() const { return !m_bOnRow; }
    // False when reading the next row fails; the recordset is then at its end.
    bool MoveNext();
    // The current row's value as text: numbers as decimal text, NULL flagged
    // with empty text. False for an unknown column or when there is no row.
    bool GetText(const char* column, CString& text, bool& isNull) const;
    bool GetText(int position, CString& text, bool& isNull) const;
    // The value as the database holds it, as UTF-16 (text that the ANSI code
    // page cannot hold comes through whole); numbers as decimal text.
    bool GetWideText(const char* column, std::wstring& text, bool& isNull) const;
    bool GetWideText(int position, std::wstring& text, bool& isNull) const;
    // The same without a copy: stored text as the engine holds it (valid until
    // the next row), a number written into `digits`. For reading many rows.
    using Digits = wchar_t[32];
    bool GetTextView(int position, std::wstring_view& text, bool& isNull, Digits& digits) const;
    // The value as a whole number; false when it is NULL or not an integer.
    bool GetInteger(int position, long long& value) const;
    // A row key: the number when it is one, else what its text reads as.
    long long GetKey(int position) const;
    int ColumnIndex(const char* column) const;
    CString GetFirstColumnName() const;
    CString ColumnName(int position) const { return m_columnNames[static_cast<size_t>(position)]; }
    int GetColumnCount() const { return static_cast<int>(m_columnNames.size()); }
    void Close();

private:
    bool Step();

    CDbConnection* m_pConnection = nullptr;
    std::unique_ptr<CDbStatement> m_statement;
    std::vector<CString> m_columnNames;
    bool m_bOnRow = false;
};
