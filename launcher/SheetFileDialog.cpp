/*
 * Builds the request for a sheet dialog and hands it to AskForFile; the export and import
 * questions differ in title, flags, direction, starting folder and proposed name.
 */
#include "SheetFileDialog.h"

#include <commdlg.h>

#include "FileDialog.h"
#include "resource.h"

namespace {
FileDialogRequest SheetFile(UINT titleId, DWORD flags, bool save, const std::wstring& startFolder, const std::wstring& name) {
    FileDialogRequest request;
    request.filterId = IDS_SHEET_FILTER;
    request.titleId = titleId;
    request.extension = L"csv";
    request.flags = flags;
    request.save = save;
    request.startFolder = startFolder;
    request.name = name;
    return request;
}
}  // namespace

bool CSheetFileDialog::AskExport(HWND owner, const std::wstring& library, std::wstring& path) {
    // Either kind of slash ends the folder. For D:\lib\a.b.x the folder is D:\lib and the proposed
    // name a.b.csv, since only the last ending is cut.
    size_t slash = library.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : library.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? library : library.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    // A name whose only dot comes first is kept whole, or nothing would be left before .csv.
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return AskForFile(owner, SheetFile(IDS_EXPORT_SHEET_TITLE, OFN_OVERWRITEPROMPT, true, folder, name + L".csv"), path);
}

bool CSheetFileDialog::AskImport(HWND owner, const std::wstring& startFolder, std::wstring& path) {
    return AskForFile(owner, SheetFile(IDS_IMPORT_SHEET_TITLE, OFN_FILEMUSTEXIST, false, startFolder, std::wstring()), path);
}
