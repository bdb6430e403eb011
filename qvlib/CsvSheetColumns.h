#pragma once
// The columns of the sheet that export --csv writes and import-csv reads,
// in their order: the chapter, section and sub-section of each item (code
// and name), then the item's number, name, unit and calculation unit by name.
namespace sheet {
enum Column { ChapterCode, ChapterName, SectionCode, SectionName, SubSectionCode, SubSectionName,
              Number, Name, Unit, CalculationUnit, ColumnCount };
extern const wchar_t* const kHeaders[ColumnCount];
}  // namespace sheet
