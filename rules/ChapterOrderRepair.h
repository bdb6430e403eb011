#pragma once
// The stored order of [index] with every section and sub-section that is
// stored away from its chapter moved back behind it, together with the rows
// the window shows under it, keeping their relative order. Rows whose own
// chapter or section is missing, ambiguous (its code twice) or not well
// formed stay where they are.
#include <vector>

#include "../data/TableData.h"

class CChapterOrderRepair {
public:
    // The new order as positions of the given rows (codes in stored order).
    static std::vector<size_t> Plan(const std::vector<CellValue>& codes);
};
