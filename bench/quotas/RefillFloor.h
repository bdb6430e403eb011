#pragma once
// The floor for refilling the quota list: a plain window with a list view,
// filled from the same query with SQLite, redraw off while filling.
#include <vector>

#include "../../framework/CString.h"

namespace bench {

// Times `rounds` refills of the list with the rows of chapter `code`; each
// time in milliseconds. `rowsShown` gets the list's row count after a refill.
std::vector<double> MeasureFloorRefill(const CString& path, const char* code, int rounds, int& rowsShown);

}  // namespace bench
