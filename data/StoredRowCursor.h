#pragma once
// The rows of one table of a library file in stored order: read into one
// row that is written over for each next one, or compared with rows read
// elsewhere value by value without copying the stored values.
#include <string>
#include <vector>

#include <memory>

#include "../data/DbConnection.h"
#include "../data/TableData.h"

class CStoredRowCursor {
public:
    // Starts before the first row of `table`; Ready() is false (with the
    // reason in `message`) when the table cannot be read.
    CStoredRowCursor(CDbConnection& connection, const char* table, std::wstring& message);
    CStoredRowCursor(const CStoredRowCursor&) = delete;
    CStoredRowCursor& operator=(const CStoredRowCursor&) = delete;
    bool Ready() const { return m_statement != nullptr; }
    const std::vector<std::wstring>& ColumnNames() const { return m_columnNames; }
    // Names with the storage class each declared type gives.
    const std::vector<ColumnDef>& Columns() const { return m_columns; }

    // Steps to the next row: false at the end or on a failure (Failed tells).
    bool Next();
    bool Failed(std::wstring& message) const;
    // The current row's values; valid until the next call.
    const TableRow& Row();
    // The first column where the current row differs from `row`, or -1.
    int FirstDifference(const TableRow& row) const;

private:
    CDbConnection& m_connection;
    std::unique_ptr<CDbStatement> m_statement;
    std::vector<std::wstring> m_columnNames;
    std::vector<ColumnDef> m_columns;
    TableRow m_row;
    std::wstring m_table;
    bool m_failed = false;
};
