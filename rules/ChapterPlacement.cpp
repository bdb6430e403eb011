/*
 * Runs the coded rows through one CTreeStanding in the given order and keeps the parent, level,
 * code and presence of children of each row. The arrays are filled once, in the constructor, and
 * share the row's position as index.
 */
#include "ChapterPlacement.h"

#include "CellText.h"
#include "ChapterCode.h"
#include "TreeStanding.h"

std::vector<CellValue> CChapterPlacement::CodesOf(const TableData& chapters) {
    std::vector<CellValue> codes;
    size_t codeColumn = static_cast<size_t>(chapters.ColumnIndex(L"sura"));
    for (const TableRow& row : chapters.rows) codes.push_back(row[codeColumn]);
    return codes;
}

CChapterPlacement::CChapterPlacement(const TableData& chapters) : CChapterPlacement(CodesOf(chapters)) {}

CChapterPlacement::CChapterPlacement(const std::vector<CellValue>& codes) {
    size_t count = codes.size();
    m_parents.assign(count, kNotPlaced);
    m_levels.assign(count, 0);
    m_hasChildren.assign(count, false);
    m_codes.assign(count, std::wstring());
    CTreeStanding<int> standing;
    for (size_t i = 0; i < count; ++i) {
        const CellValue& value = codes[i];
        // The level stays 0, which CodeIsNull reads, and the row cannot become a parent.
        if (value.IsNull()) continue;
        m_codes[i] = CellText(value);
        ChapterLevel level = CodeLevelBySuffix(m_codes[i]);
        m_levels[i] = level;
        std::optional<int> parent = standing.Stand(level, static_cast<int>(i));
        m_parents[i] = parent ? *parent : kRoot;
        if (parent) m_hasChildren[static_cast<size_t>(*parent)] = true;
    }
}

bool CChapterPlacement::IsAwayFromChapter(size_t row) const {
    // Has to come first: a row without a place holds kNotPlaced (-2), which must not be used as an
    // index into m_codes.
    if (m_levels[row] == 0) return false;
    int parent = m_parents[row];
    return ::IsAwayFromChapter(m_codes[row], parent == kRoot ? nullptr : &m_codes[static_cast<size_t>(parent)]);
}
