#pragma once
// A statement run through an ODBC driver: executed when it is made (the
// driver then knows its columns without a round trip of its own), rows
// fetched one by one, every column read into a buffer of its own as UTF-16,
// a whole number or a real number. Only data/ includes this header.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbStatement.h"
#include "OdbcHandles.h"

// A value for one parameter marker, as the driver takes it.
struct OdbcParameter {
    enum Kind { Text, Integer, Null } kind = Null;
    std::wstring text;
    long long integer = 0;
};

class COdbcStatement : public CDbStatement {
public:
    // Null when the statement handle cannot be had.
    static std::unique_ptr<COdbcStatement> Make(SQLHDBC dbc);

    // Runs the statement; false leaves the driver's words and the SQLSTATE.
    bool Execute(const std::wstring& sql, const std::vector<OdbcParameter>& parameters);
    // The rows the statement inserted, updated or deleted.
    long long RowCount() const { return m_rowCount; }
    const std::wstring& FailureText() const { return m_failure; }
    const std::wstring& FailureState() const { return m_state; }

    // Set by the connection so that a failed fetch can be noted there.
    void OnFailure(std::function<void(const std::wstring& text, const std::wstring& state)> note) { m_note = std::move(note); }

    StepResult Step() override;
    int ColumnCount() const override { return static_cast<int>(m_columns.size()); }
    std::wstring ColumnName(int column) const override { return m_columns[static_cast<size_t>(column)].name; }
    // INTEGER, REAL, TEXT or BLOB, as the driver describes the column.
    std::wstring DeclaredType(int column) const override;
    DbValueType ColumnType(int column) const override;
    long long ColumnInteger(int column) const override;
    double ColumnReal(int column) const override;
    std::wstring_view ColumnText(int column) const override;
    std::string_view ColumnBlob(int column) const override;

private:
    struct Column {
        std::wstring name;
        SQLSMALLINT sqlType = 0;
        DbValueType kind = DbValueType::Text;
        bool isNull = true;
        long long integer = 0;
        double real = 0;
        std::wstring text;
        std::string blob;
    };
    COdbcStatement() = default;
    void NoteFailure();
    bool DescribeColumns();
    bool ReadColumn(SQLUSMALLINT position, Column& column);

    std::unique_ptr<COdbcStatementHandle> m_handle;
    std::vector<Column> m_columns;
    long long m_rowCount = 0;
    std::wstring m_failure, m_state;
    std::function<void(const std::wstring&, const std::wstring&)> m_note;
};
