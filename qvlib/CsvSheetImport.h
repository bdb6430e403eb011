#pragma once
// Adds the rows of a sheet (the columns of export --csv) to a library. Every
// row is checked by the window's own rules before anything is written: the
// chapter, section and sub-section are matched by code, or by name under
// their parent, or created in order (numbered as the window numbers new
// chapters); an item's fields pass the edit dialog's checks, its number is
// new to the library and to the sheet, and it goes only under a chapter
// without sub-chapters. Nothing is written while a row is refused, unless
// the refused rows are to be skipped; what is written is one transaction.
#include <string>
#include <vector>

struct RefusedSheetRow {
    int line;  // of the sheet file, from 1
    std::wstring reason;
};

struct SheetImportResult {
    // The import as a whole could not go on (an unreadable sheet, a wrong
    // header, a file that is no library, a failed write): nothing written.
    std::wstring failure;
    std::vector<RefusedSheetRow> refused;
    const wchar_t* encoding = L"";  // of the sheet: "UTF-8" or "GBK"
    size_t rowsRead = 0;           // the sheet's rows after the header, blank ones left out
    size_t chaptersAdded = 0;      // chapters, sections and sub-sections
    size_t itemsAdded = 0;
    bool written = false;          // the library was changed (or had nothing to add)
};

class CCsvSheetImport {
public:
    static SheetImportResult Run(const std::wstring& sheetPath, const std::wstring& libraryPath, bool skipRefusedRows);
};
