/*
 * Times the filling of an ordinary list view in which every cell is stored by the control.
 * MeasureFloorRefill opens the database and creates the list once, then each round runs the query
 * and sends one message per cell, with only Refill inside the clock. Painting and emptying the
 * list happen between rounds, untimed.
 */
#include "RefillFloor.h"

#include <windows.h>
#include <commctrl.h>

#include "BenchLibrary.h"
#include "FloorListWindow.h"
#include "sqlite3.h"

namespace bench {
namespace {
const wchar_t* ColumnText(sqlite3_stmt* statement, int column) {
    const void* text = sqlite3_column_text16(statement, column);
    return text ? static_cast<const wchar_t*>(text) : L"";
}

void Refill(HWND list, sqlite3* db, const char* code) {
    // Without this the control would repaint as rows arrive; it must be switched on again after
    // the last row.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM [ysdek] WHERE sura = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, code, -1, SQLITE_STATIC);
    int row = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Rows with a NULL in any of the four columns are left out, and `row` does not advance, so
        // the list has no gaps.
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL || sqlite3_column_type(statement, 2) == SQLITE_NULL ||
            sqlite3_column_type(statement, 3) == SQLITE_NULL || sqlite3_column_type(statement, 4) == SQLITE_NULL)
            continue;
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // The pointer belongs to SQLite and lasts until the next step; that is enough, as the list
        // view copies the text while handling the message.
        item.pszText = const_cast<wchar_t*>(ColumnText(statement, 1));
        int index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int column = 1; column <= 3; ++column) {
            LVITEMW cell = {};
            cell.iSubItem = column;
            cell.pszText = const_cast<wchar_t*>(ColumnText(statement, column + 1));
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
        }
        ++row;
    }
    sqlite3_finalize(statement);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}
}  // namespace

std::vector<double> MeasureFloorRefill(const CString& path, const char* code, int rounds, int& rowsShown) {
    std::vector<double> times;
    sqlite3* db = nullptr;
    std::wstring widePath = path.ToUtf16();
    if (sqlite3_open16(widePath.c_str(), &db) != SQLITE_OK) return times;
    HWND frame = nullptr;
    HWND list = CreateFloorList(L"QvRefillFloor", 0, frame);
    for (int round = 0; round < rounds; ++round) {
        double start = NowMs();
        Refill(list, db, code);
        times.push_back(NowMs() - start);
        rowsShown = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        Pump();
        // Emptying here keeps the deletion of the old rows out of the next round's time.
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);  // as the module's list is emptied by another chapter
        Pump();
    }
    DestroyWindow(frame);
    sqlite3_close(db);
    return times;
}

}  // namespace bench
