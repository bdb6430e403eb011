#pragma once
// A statement run through an ODBC driver: executed when it is made (the
// driver then knows its columns without a round trip of its own), rows
// fetched in blocks into columns bound once (UTF-16, whole numbers, real
// numbers): each call into the driver crosses Wine, so one call a block
// instead of one a value. A text longer than its bound cell, and every
// blob, is read whole with SQLGetData. Only data/ includes this header.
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

    // Runs the text: one statement, or several separated by ';' with the
    // parameters numbered across them, sent as one round trip. The first
    // `passedOver` results are passed over (statements sent ahead of the
    // one whose rows are read). False leaves the driver's words and the SQLSTATE.
    bool Execute(const std::wstring& sql, const std::vector<OdbcParameter>& parameters, size_t passedOver = 0);
    // Passes the current and every later result, keeping each one's row count.
    bool PassResults(std::vector<long long>& counts);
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
    // Rows a fetch brings, and the UTF-16 units a bound text cell holds
    // (with its ending zero); a longer text is read apart.
    static const size_t kBlockRows = 512;
    static const size_t kTextCell = 128;

    struct Column {
        std::wstring name;
        DbValueType kind = DbValueType::Text;
        // The block's values, one cell a row, and their lengths or SQL_NULL_DATA.
        std::vector<long long> integers;
        std::vector<double> reals;
        std::vector<wchar_t> texts;
        std::vector<SQLLEN> indicators;
        // The current row's value when it did not fit its cell (or is a blob).
        bool readApart = false;
        std::wstring longText;
        std::string blob;
    };
    COdbcStatement() = default;
    void NoteFailure();
    void NoteRowCount();
    // To the text's next result (false in `more` past the last), its row count noted.
    bool Advance(bool& more);
    // To the next result, which must be there.
    bool NextResult();
    bool DescribeColumns();
    bool BindColumns();
    bool FitsItsCell(const Column& column) const;
    bool ReadRowApart();
    bool ReadApart(SQLUSMALLINT position, Column& column);
    SQLLEN Indicator(const Column& column) const { return column.indicators[m_current]; }

    std::unique_ptr<COdbcStatementHandle> m_handle;
    std::vector<Column> m_columns;
    // Rows the last fetch brought, and the current one among them.
    SQLULEN m_fetched = 0;
    size_t m_current = 0;
    bool m_started = false;
    long long m_rowCount = 0;
    std::wstring m_failure, m_state;
    std::function<void(const std::wstring&, const std::wstring&)> m_note;
};
