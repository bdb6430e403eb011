// export --csv, export --html and import-csv: the sheet a person reads in
// Excel, both ways, and the printable book.
#include "../rules/LibraryFile.h"
#include "CsvSheetExport.h"
#include "CsvSheetImport.h"
#include "FileOutput.h"
#include "HtmlBook.h"
#include "QvlibCommands.h"

namespace {
// The file name without folder and last extension: `D:\x\a.v2.mdb` gives "a.v2". A name whose only
// dot comes first, like ".mdb", is kept whole, since cutting it would leave an empty title.
std::wstring TitleOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
}
}  // namespace

// WriteFile takes the library's path and opens it itself. Quotas outside any chapter are still
// exported, so they cause a notice on Err but leave the exit code at 0.
int CQvlibCommands::ExportSheet(const std::wstring& library, const std::wstring& sheet) {
    std::wstring message;
    SheetExport exported;
    if (!CCsvSheetExport::WriteFile(library, sheet, exported, message)) return Refuse(L"export", message);
    m_console.Out(L"已导出到 " + sheet + L"：" + std::to_wstring(exported.itemLines) + L" 条定额，" +
                  std::to_wstring(exported.chapterLines) + L" 个没有定额的章节\n");
    if (exported.unplacedItems)
        m_console.Err(L"注意：" + std::to_wstring(exported.unplacedItems) + L" 条定额不属于任何章节，写在表格末尾，没有章节\n");
    return 0;
}

int CQvlibCommands::ExportBook(const std::wstring& library, const std::wstring& page) {
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(library, message);
    LibraryContents contents;
    // `!file` is tested first because Open may return null; `message` then already holds the
    // reason. The page is created only after this read succeeds.
    if (!file || !file->Read(contents, message)) return Refuse(L"export", message);
    if (!WriteNewFile(page, CHtmlBook::Write(contents, TitleOf(library)), message)) return Refuse(L"export", message);
    m_console.Out(L"已导出到 " + page + L"\n");
    return 0;
}

// Ends in one of three ways: a failure of the whole import (2), refused rows with nothing written
// (2), or a written library (0, or 1 when rows were skipped).
int CQvlibCommands::ImportSheet(const std::wstring& sheet, const std::wstring& library, bool skipRefusedRows) {
    SheetImportResult result = CCsvSheetImport::Run(sheet, library, skipRefusedRows);
    if (!result.failure.empty()) return Refuse(L"import-csv", result.failure);
    // Refused rows are listed before `written` is looked at, so the user sees the reasons whether
    // they blocked the import or were skipped.
    for (const RefusedSheetRow& row : result.refused)
        m_console.Err(L"第 " + std::to_wstring(row.line) + L" 行：" + row.reason + L"\n");
    if (!result.written) {
        m_console.Err(L"qvlib import-csv：" + std::to_wstring(result.refused.size()) + L" 行被拒，定额库未改动（用 --skip-bad 跳过这些行）\n");
        return 2;
    }
    std::wstring summary = L"已从 " + sheet + L"（" + result.encoding + L"）加入 " + std::to_wstring(result.itemsAdded) + L" 条定额、" +
                           std::to_wstring(result.chaptersAdded) + L" 个章节";
    if (!result.refused.empty()) summary += L"；跳过了 " + std::to_wstring(result.refused.size()) + L" 行被拒的行（--skip-bad）";
    m_console.Out(summary + L"\n");
    return result.refused.empty() ? 0 : 1;
}
