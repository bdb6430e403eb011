#pragma once
// A library file read as any later reader reads it: opening it rolls back a
// journal that a writer which ended mid-change left behind. Every column of a
// table in row-key order, values tagged with their stored type, so that two
// readings compare byte for byte.
#include <string>
#include <vector>

#include "../../framework/CString.h"

namespace fixture {

struct TableRow {
    long long key;                    // the first column
    std::vector<std::string> values;  // every other column: "null", "integer:7", "real:2.5", "text:<UTF-8>", "blob:<hex>"
    bool operator==(const TableRow& other) const { return key == other.key && values == other.values; }
};

struct StoredTable {
    std::vector<std::string> columns;  // every column, the row key first
    std::vector<TableRow> rows;        // in row-key order
    std::string error;                 // empty when the table was read
};

StoredTable ReadStoredTable(const CString& path, const char* table);
// The text of PRAGMA integrity_check: "ok" for a sound file.
std::string IntegrityCheck(const CString& path);
// The tagged text value as the table holds it, for building expected rows.
std::string TextValue(const CString& ansiText);
// Whether SQLite's rollback journal of the file exists.
bool JournalLeft(const CString& path);

}  // namespace fixture
