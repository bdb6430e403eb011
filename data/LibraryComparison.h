#pragma once
// Two libraries compared row by row: both tables, every column by position,
// every row in key order, values with their kinds (a number is not its
// text) and texts exactly as UTF-16, so a copy that lost a character
// (outside GBK, say) is told.
#include <functional>
#include <string>

#include "DbConnection.h"

// True when both hold the same rows; else false with the first difference
// (or why a library could not be read) in `difference`. `onRow` hears the
// number of rows compared so far.
bool SameLibraryRows(CDbConnection& first, CDbConnection& second, std::wstring& difference,
                     const std::function<void(long long rows)>& onRow = nullptr);
