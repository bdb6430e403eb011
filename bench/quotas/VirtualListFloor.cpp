/*
 * Times a refill in which the list holds no texts: the rows go into a vector kept by the caller,
 * and the control is told just their number. One prepared statement, one connection and one vector
 * serve all rounds, so the first round pays for allocations and page reads that later ones largely
 * avoid.
 */
#include "VirtualListFloor.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>

#include "../BenchTiming.h"
#include "FloorListWindow.h"
#include "sqlite3.h"

namespace bench {
namespace {
using Row = std::array<std::wstring, 4>;

// Reads the chapter's rows into `rows`, reusing the containers left by the
// last refill; the number of rows read.
size_t ReadRows(sqlite3_stmt* statement, const char* code, std::vector<Row>& rows) {
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, code, -1, SQLITE_STATIC);
    size_t count = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The vector grows but does not shrink, so just the first `count` entries belong to the
        // current chapter.
        if (count == rows.size()) rows.emplace_back();
        Row& row = rows[count];
        bool complete = true;
        // A NULL ends the row early and `count` stays put, so the next row overwrites the
        // half-filled entry. The byte count is asked for after the text, when it refers to the
        // UTF-16 form, and halved to give characters.
        for (int column = 0; column < 4 && complete; ++column) {
            const void* text = sqlite3_column_text16(statement, column + 1);
            if (!text) complete = false;
            else row[static_cast<size_t>(column)].assign(static_cast<const wchar_t*>(text),
                                                         static_cast<size_t>(sqlite3_column_bytes16(statement, column + 1)) / 2);
        }
        if (complete) ++count;
    }
    return count;
}
}  // namespace

std::vector<double> MeasureVirtualListRefill(const CString& path, const char* code, int rounds, int& rowsShown) {
    std::vector<double> times;
    sqlite3* db = nullptr;
    std::wstring widePath = path.ToUtf16();
    if (sqlite3_open16(widePath.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return times;
    }
    // A negative cache size is in KiB: 65536 KiB are 64 MiB.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM [ysdek] WHERE sura = ?", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return times;
    }
    HWND frame = nullptr;
    HWND list = CreateFloorList(L"QvVirtualListFloor", LVS_OWNERDATA, frame);
    std::vector<Row> rows;
    for (int round = 0; round < rounds; ++round) {
        double start = NowMs();
        size_t count = ReadRows(statement, code, rows);
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
        times.push_back(NowMs() - start);
        rowsShown = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        Pump();
        SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);  // as the module's list is emptied by another chapter
        Pump();
    }
    DestroyWindow(frame);
    // The statement goes first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return times;
}

}  // namespace bench
