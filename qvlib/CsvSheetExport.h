#pragma once
// The library as one sheet a person reads in Excel (UTF-8 with a byte-order
// mark, CRLF): one line per item in the tree's order under its chapter,
// section and sub-section, the calculation unit by its name; a chapter
// without items or sub-chapters has a line of its own, so that importing
// the sheet into an empty library gives the same rows. A text Excel would
// take for a formula is written behind an apostrophe (CsvSheetColumns.h).
#include <string>

#include "../rules/LibraryFile.h"

struct SheetExport {
    std::string bytes;
    size_t itemLines = 0;
    size_t chapterLines = 0;   // lines of chapters without items
    size_t unplacedItems = 0;  // items of no chapter the tree shows, at the end without one
};

class CCsvSheetExport {
public:
    static SheetExport Write(const LibraryContents& contents);
    // Reads the library and writes its sheet as a new file (never over one);
    // false with a message for the user, nothing left behind.
    static bool WriteFile(const std::wstring& library, const std::wstring& sheet, SheetExport& result, std::wstring& message);
};
