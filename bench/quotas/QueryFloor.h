#pragma once
// The floor of refilling the quota list: the list's query alone, run
// straight with SQLite, reading every row's four texts.
#include <vector>

#include "../../framework/CString.h"

namespace bench {

// Times `rounds` runs of the query for chapter `code` in milliseconds; `rowsRead` gets the rows of the last one.
std::vector<double> MeasureQueryFloor(const CString& path, const char* code, int rounds, int& rowsRead);

}  // namespace bench
