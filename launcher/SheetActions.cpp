/*
 * Takes a sheet export or import from the file dialog to the text for the status line, leaving the
 * CSV work itself to the export and import classes. Export writes under a temporary name and
 * renames it once complete. Import first runs without leave to skip rows, and runs again with it
 * only if the user agrees.
 */
#include "SheetActions.h"

#include "../qvlib/CsvSheetExport.h"
#include "../qvlib/CsvSheetImport.h"
#include "LastFolder.h"
#include "LauncherText.h"
#include "SheetFileDialog.h"
#include "resource.h"

namespace {
// The first refused rows, one a line, as the question lists them.
std::wstring RefusedList(const std::vector<RefusedSheetRow>& refused) {
    // Keeps the message box to a readable height: 12 refused rows give ten lines and an ellipsis,
    // while exactly 10 give no ellipsis.
    const size_t shown = 10;
    std::wstring list;
    for (size_t i = 0; i < refused.size() && i < shown; ++i)
        list += L"第 " + std::to_wstring(refused[i].line) + L" 行：" + refused[i].reason + L"\n";
    if (refused.size() > shown) list += L"……\n";
    return list;
}
}  // namespace

std::wstring CSheetActions::Export(const std::wstring& library) {
    std::wstring sheet, message;
    if (!CSheetFileDialog::AskExport(m_owner, library, sheet)) return std::wstring();
    // The dialog has asked whether to replace a file of that name: the sheet
    // is written beside it first, so a failed export leaves the old one.
    std::wstring written = sheet + L".writing-" + std::to_wstring(::GetCurrentProcessId());
    SheetExport exported;
    bool ok = CCsvSheetExport::WriteFile(library, written, exported, message);
    // The rename is tried only after a complete write. If it fails, the temporary file is removed
    // and the shared failure branch below reports it.
    if (ok && !::MoveFileExW(written.c_str(), sheet.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(written.c_str());
        message = L"无法写入文件：" + sheet;
        ok = false;
    }
    if (!ok) {
        AskUser(m_owner, LauncherText(IDS_SHEET_EXPORT_FAILED, {library, message}), MB_OK | MB_ICONSTOP);
        return std::wstring();
    }
    return LauncherText(IDS_SHEET_EXPORTED, {sheet, std::to_wstring(exported.itemLines)});
}

std::wstring CSheetActions::Import(const std::wstring& library) {
    std::wstring sheet;
    CLastFolder lastFolder(CLastFolder::UserFile());
    if (!CSheetFileDialog::AskImport(m_owner, lastFolder.StartFolder(), sheet)) return std::wstring();
    // Remembered before the import runs, so the next dialog starts in this folder even if the
    // import fails or is declined.
    lastFolder.Remember(sheet);
    SheetImportResult result = CCsvSheetImport::Run(sheet, library, false);
    // No failure and yet nothing written means that refused rows held the import back, so the user
    // decides.
    if (result.failure.empty() && !result.written) {
        std::wstring question = LauncherText(IDS_SHEET_ROWS_REFUSED, {sheet, std::to_wstring(result.refused.size()), RefusedList(result.refused)});
        if (AskUser(m_owner, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return LauncherText(IDS_SHEET_NOT_IMPORTED, {sheet});
        // The second result replaces the first whole, so the failure check and the counts below
        // speak of this run.
        result = CCsvSheetImport::Run(sheet, library, true);
    }
    // Catches a failure of either run.
    if (!result.failure.empty()) {
        AskUser(m_owner, LauncherText(IDS_SHEET_IMPORT_FAILED, {sheet, result.failure}), MB_OK | MB_ICONSTOP);
        return LauncherText(IDS_SHEET_NOT_IMPORTED, {sheet});
    }
    std::wstring items = std::to_wstring(result.itemsAdded), chapters = std::to_wstring(result.chaptersAdded);
    if (result.refused.empty()) return LauncherText(IDS_SHEET_IMPORTED, {sheet, items, chapters});
    return LauncherText(IDS_SHEET_IMPORTED_SKIPPING, {sheet, items, chapters, std::to_wstring(result.refused.size())});
}
