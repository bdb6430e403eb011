/*
 * Supplies the tree window, the rows and the item insertion that the floor programs share.
 * ReadFloorRows turns the flat table into a tree by remembering the latest chapter and section
 * while it reads in id order. It stores each parent as an index to an earlier row, so a program
 * going through the rows in order has the parent's item ready.
 */
#include "FloorTree.h"

#include <cwchar>

#include "sqlite3.h"

namespace {
bool EndsWith(const wchar_t* text, const wchar_t* ending) {
    size_t length = wcslen(text), endingLength = wcslen(ending);
    return length >= endingLength && wcscmp(text + length - endingLength, ending) == 0;
}
}  // namespace

HWND CreateFloorWindow(HWND& tree) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    HWND window = CreateWindowExW(0, L"#32770", L"floor", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr, nullptr, nullptr);
    tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_SHOWSELALWAYS, 10, 30, 230, 600, window, nullptr, nullptr, nullptr);
    return window;
}

bool ReadFloorRows(const wchar_t* path, std::vector<FloorRow>& rows) {
    rows.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open16(path, &db) != SQLITE_OK) {
        // A failed open usually still hands back a handle, which has to be closed as well.
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_prepare16_v2(db, L"SELECT * FROM [index] ORDER BY 1", -1, &statement, nullptr) == SQLITE_OK;
    // Codes 1.0.0, 1.1.0, 1.1.1, 1.2.0 get indices 0 to 3 and parents -1, 0, 1, 0.
    int lastChapter = -1, lastSection = -1;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        const wchar_t* code = static_cast<const wchar_t*>(sqlite3_column_text16(statement, 1));
        if (!code) continue;
        int index = static_cast<int>(rows.size()), parent = lastSection;
        // Tested before .0, which such a code also ends with. Setting lastSection too hangs a
        // sub-section that comes before any section on the chapter itself.
        if (EndsWith(code, L".0.0")) {
            parent = -1;
            lastChapter = lastSection = index;
        } else if (EndsWith(code, L".0")) {
            parent = lastChapter;
            lastSection = index;
        }
        const wchar_t* name = static_cast<const wchar_t*>(sqlite3_column_text16(statement, 2));
        rows.push_back(FloorRow{name ? name : L"", parent});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

HTREEITEM InsertFloorItem(HWND tree, HTREEITEM parent, const wchar_t* text, LPARAM data) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    // Siblings appear in the order of the calls, so the caller decides the sorting.
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::wstring WideArgument(const char* argument) {
    int units = MultiByteToWideChar(CP_ACP, 0, argument, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argument, -1, &wide[0], units);
    // Drops the terminator counted in units; a failed conversion has units = 0 and gives an empty
    // string.
    wide.resize(static_cast<size_t>(units > 0 ? units - 1 : 0));
    return wide;
}
