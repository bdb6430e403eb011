#pragma once
// The columns of the sheet that export --csv writes and import-csv reads,
// in their order: the chapter, section and sub-section of each item (code
// and name), then the item's number, name, unit and calculation unit by name.
#include <string>

namespace sheet {
enum Column { ChapterCode, ChapterName, SectionCode, SectionName, SubSectionCode, SubSectionName,
              Number, Name, Unit, CalculationUnit, ColumnCount };
extern const wchar_t* const kHeaders[ColumnCount];

// Excel runs a cell that starts with = + - @ as a formula (also from a
// sheet someone else sent): such a text, and one starting with the
// apostrophe itself, is written behind an apostrophe, which the import takes
// off again, as Excel does with an apostrophe typed first in a cell.
std::wstring CellFromText(const std::wstring& text);
std::wstring TextFromCell(const std::wstring& cell);
}  // namespace sheet
