#pragma once
// Where the window places each [index] row, by the tree's own rule
// (CTreeStanding) and levels (CodeLevelBySuffix), for rows read as stored
// values. Rows without a code get no place.
#include <string>
#include <vector>

#include "../data/TableData.h"

class CChapterPlacement {
public:
    explicit CChapterPlacement(const TableData& chapters);
    // The same for the rows' codes alone, in the order to be judged.
    explicit CChapterPlacement(const std::vector<CellValue>& codes);
    static std::vector<CellValue> CodesOf(const TableData& chapters);

    static constexpr int kRoot = -1;
    static constexpr int kNotPlaced = -2;  // a row without a code
    // The row that holds row i in the tree, kRoot, or kNotPlaced.
    int ParentOf(size_t row) const { return m_parents[row]; }
    // 1, 2 or 3 by the code's ending; 0 for a row without a code.
    int LevelOf(size_t row) const { return m_levels[row]; }
    bool HasChildren(size_t row) const { return m_hasChildren[row]; }
    // The code of row i (empty and isNull when NULL).
    const std::wstring& CodeOf(size_t row) const { return m_codes[row]; }
    bool CodeIsNull(size_t row) const { return m_levels[row] == 0; }

    // A section or sub-section with a well-formed code that the window shows
    // at the top level, or under a row whose numbers are not its own.
    bool IsAwayFromChapter(size_t row) const;

private:
    std::vector<int> m_parents;
    std::vector<int> m_levels;
    std::vector<bool> m_hasChildren;
    std::vector<std::wstring> m_codes;
};
