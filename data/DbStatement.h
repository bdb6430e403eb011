#pragma once
// One prepared statement of a connection, whatever the engine: stepped row
// by row, each column read as a number, a text view or NULL.
#include <string>
#include <string_view>

enum class DbValueType { Null, Integer, Real, Text, Blob };

// One value of the current row, read once: its type and what that type holds
// (the text also for a blob).
struct DbColumnValue {
    DbValueType type = DbValueType::Null;
    long long integer = 0;
    double real = 0;
    std::wstring_view text;
};

class CDbStatement {
public:
    enum StepResult { Row, Done, Failed };

    virtual ~CDbStatement() = default;
    // Runs the statement on the first call, then moves to the next row.
    // Failed leaves the reason in the connection.
    virtual StepResult Step() = 0;
    virtual int ColumnCount() const = 0;
    virtual std::wstring ColumnName(int column) const = 0;
    // The declared type of a column as the schema names it ("" when unknown).
    virtual std::wstring DeclaredType(int column) const { return std::wstring(); }
    // The current row's values; views stay valid until the next Step.
    virtual DbValueType ColumnType(int column) const = 0;
    virtual long long ColumnInteger(int column) const = 0;
    virtual double ColumnReal(int column) const = 0;
    virtual std::wstring_view ColumnText(int column) const = 0;
    virtual std::string_view ColumnBlob(int column) const = 0;
    // The type and the value together, for loops over many rows.
    virtual DbColumnValue ColumnValue(int column) const {
        DbColumnValue value;
        value.type = ColumnType(column);
        if (value.type == DbValueType::Integer) value.integer = ColumnInteger(column);
        else if (value.type == DbValueType::Real) value.real = ColumnReal(column);
        else if (value.type != DbValueType::Null) value.text = ColumnText(column);
        return value;
    }
};
