#pragma once
// A statement of an SQLite connection. Only the .cpp sees sqlite3.h.
#include <memory>

#include "DbStatement.h"

struct sqlite3_stmt;
class CSqliteConnection;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct sqlite3;
// The first column of the first row of `sql`, for the pragmas and counts the
// checks read; false with SQLite's result of the failing call in `rc`.
bool SqliteSingleInteger(sqlite3* db, const char* sql, long long& value, int& rc);

class CSqliteStatement : public CDbStatement {
public:
    CSqliteStatement(CSqliteConnection& connection, StatementHandle statement)
        : m_connection(connection), m_statement(std::move(statement)) {}

    StepResult Step() override;
    int ColumnCount() const override;
    std::wstring ColumnName(int column) const override;
    std::wstring DeclaredType(int column) const override;
    DbValueType ColumnType(int column) const override;
    long long ColumnInteger(int column) const override;
    double ColumnReal(int column) const override;
    std::wstring_view ColumnText(int column) const override;
    std::string_view ColumnBlob(int column) const override;
    DbColumnValue ColumnValue(int column) const override;

private:
    CSqliteConnection& m_connection;
    StatementHandle m_statement;
};
