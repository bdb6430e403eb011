/*
 * Turns a library into CSV text by walking the outline's entries and filling one array of cells
 * for each: chapter columns from the entry and its ancestors, item columns from its items. Data
 * cells pass through CellFromText and then Field, so a guarding apostrophe stands inside the
 * quotes. WriteFile wraps this with reading the library and writing the finished bytes.
 */
#include "CsvSheetExport.h"

#include "../framework/TextCodec.h"
#include "../rules/CellText.h"
#include "../rules/UnitCatalogue.h"
#include "BookOutline.h"
#include "ContentsColumns.h"
#include "CsvSheetColumns.h"
#include "FileOutput.h"

namespace {
std::wstring Field(const std::wstring& text) {
    // Quotes are put around a text with a comma, quote or line break, and around one with a blank
    // at either end. Quotes inside are doubled: 5" pipe becomes "5"" pipe".
    if (text.find_first_of(L",\"\r\n") == std::wstring::npos && (text.empty() || (text.front() != L' ' && text.back() != L' ')))
        return text;
    std::wstring quoted = L"\"";
    for (wchar_t ch : text) {
        if (ch == L'"') quoted += L'"';
        quoted += ch;
    }
    return quoted + L"\"";
}

// A code without a name in the catalogue is written as its stored text, so the cell still shows
// it.
std::wstring UnitName(const CellValue& code) {
    std::wstring text = CellText(code);
    const char* name = UnitNameOfStoredCode(text);
    return name ? CString(name).ToUtf16() : text;
}
}  // namespace

SheetExport CCsvSheetExport::Write(const LibraryContents& contents) {
    SheetExport result;
    const TableData& chapters = contents.chapters;
    const TableData& quotas = contents.quotas;
    const ContentsColumns columns = ContentsColumns::Of(contents);

    std::wstring text;
    for (int c = 0; c < sheet::ColumnCount; ++c) text += (c ? L"," : L"") + Field(sheet::kHeaders[c]);
    text += L"\r\n";
    auto line = [&](const std::wstring (&fields)[sheet::ColumnCount]) {
        for (int c = 0; c < sheet::ColumnCount; ++c) text += (c ? L"," : L"") + Field(sheet::CellFromText(fields[c]));
        text += L"\r\n";
    };
    auto itemFields = [&](size_t q, std::wstring (&fields)[sheet::ColumnCount]) {
        const TableRow& row = quotas.rows[q];
        fields[sheet::Number] = CellText(row[columns.quotaNumber]);
        fields[sheet::Name] = CellText(row[columns.quotaName]);
        fields[sheet::Unit] = CellText(row[columns.quotaUnit]);
        fields[sheet::CalculationUnit] = UnitName(row[columns.quotaUnitCode]);
    };

    CBookOutline book(contents);
    const std::vector<BookEntry>& entries = book.Entries();
    for (const BookEntry& entry : entries) {
        // A parent without items gets no line of its own, since its code and name appear in the
        // lines of the entries below it.
        if (entry.hasChildren && entry.items.empty()) continue;
        std::wstring fields[sheet::ColumnCount];
        // The entry and those above it, each in the columns of its depth.
        for (int e = static_cast<int>(&entry - entries.data()); e >= 0; e = entries[static_cast<size_t>(e)].parent) {
            const BookEntry& at = entries[static_cast<size_t>(e)];
            if (at.depth > 2) continue;
            // Code and name columns alternate by depth: a section, at depth 1, goes to columns 0 +
            // 2 and 1 + 2.
            fields[sheet::ChapterCode + 2 * at.depth] = CellText(chapters.rows[at.row][columns.chapterCode]);
            fields[sheet::ChapterName + 2 * at.depth] = CellText(chapters.rows[at.row][columns.chapterName]);
        }
        if (entry.items.empty()) {
            line(fields);
            ++result.chapterLines;
        }
        // The chapter cells stay in fields from item to item; itemFields overwrites only the four
        // item columns.
        for (size_t q : entry.items) {
            itemFields(q, fields);
            line(fields);
            ++result.itemLines;
        }
    }
    // These lines leave the chapter cells empty and count in both itemLines and unplacedItems.
    for (size_t q : book.Unplaced()) {
        std::wstring fields[sheet::ColumnCount];
        itemFields(q, fields);
        line(fields);
        ++result.itemLines;
        ++result.unplacedItems;
    }
    result.bytes = "\xEF\xBB\xBF" + Utf8FromWide(text);
    return result;
}

bool CCsvSheetExport::WriteFile(const std::wstring& library, const std::wstring& sheet, SheetExport& result, std::wstring& message) {
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(library, message);
    LibraryContents contents;
    if (!file || !file->Read(contents, message)) return false;
    result = Write(contents);
    return WriteNewFile(sheet, result.bytes, message);
}
