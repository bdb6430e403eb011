#pragma once
// The SQL an engine speaks for the library's statements: how names are
// quoted, how the new row's key is read, how a write takes its lock, how
// the catalogue names a table's columns and how a new library is made.
// Every text it gives takes values as parameters (?), never pasted in.
#include <string>
#include <vector>

#include "../framework/CString.h"
#include "TableData.h"

class CSqlDialect {
public:
    virtual ~CSqlDialect() = default;

    // The library's two tables, quoted.
    CString ChapterTable() const { return Quote("index"); }
    CString QuotaTable() const { return Quote("ysdek"); }
    // A table or column name as an identifier that cannot change the statement.
    virtual CString Quote(const CString& name) const = 0;
    // One row, one column: the key the latest insert of this session gave.
    virtual CString NewKeyQuery() const = 0;
    // The statement that begins a write and takes its lock at once (run
    // after the connection has left autocommit, where it does so); empty
    // when leaving autocommit is all it takes.
    virtual CString BeginWrite() const = 0;
    // A query whose rows name the table's columns in their order (column
    // "name"), with the table's bare name bound as its one parameter; empty
    // when the engine's catalogue is read through the driver instead.
    virtual CString ColumnsQuery() const = 0;
    // `select` (a SELECT without its first word) limited to `rows` rows.
    virtual CString Limited(const CString& select, int rows) const = 0;
    // The condition that a row's chapter code equals parameter `parameter`
    // (1-based, numbered), as the module compares codes.
    virtual CString CodeIs(int parameter) const = 0;
    // A column's value as text, for comparing with a text the window showed.
    virtual CString AsText(const CString& column) const = 0;
    // `left` equals `right`, NULL equal to NULL.
    virtual CString SameValue(const CString& left, const CString& right) const = 0;
    // What follows "SELECT * FROM table" for rows in row-key order; empty
    // when the driver parses no ORDER BY and the caller sorts.
    virtual CString InKeyOrder() const = 0;
    // The statements that make a library's two tables with these columns
    // (row key first, numbered by the database) and the index of the items.
    // UTF-16, as column names brought over from another library may hold
    // text the code page cannot.
    virtual std::vector<std::wstring> CreateLibrary(const std::vector<ColumnDef>& chapterColumns,
                                               const std::vector<ColumnDef>& quotaColumns) const = 0;
    // Whether INSERT ... SELECT ... ORDER BY numbers the new rows in that
    // order; a server's sequence need not, and the ordered insertion then
    // gives the rows their keys itself.
    virtual bool NumbersCopiesInOrder() const { return true; }
    // After keys were written by hand: a statement (table's quoted name and
    // the key's bare name bound) that moves the table's key counter past
    // its largest key; empty when the engine needs none.
    virtual CString KeyCounterPastLargest(const CString& quotedTable, const CString& quotedKey) const { return CString(); }
    // Whether the find's SQL function qv_holds is there.
    virtual bool HasFindFunction() const { return false; }
};
