#pragma once
// A table as CSV for a spreadsheet: UTF-8 with a byte-order mark, a header
// of the column names, every column; text in double quotes, numbers bare,
// NULL as an empty field (so NULL and empty text stay apart).
#include <string>

#include "../data/TableData.h"

class CCsvWriter {
public:
    static std::string Write(const TableData& table);
};
