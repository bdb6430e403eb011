// Floor for the memory the module holds working on a library: a fresh process
// doing the same job plainly, with SQLite's default page cache. The window
// with the module's controls, the chapter rows read and the top level
// inserted with buttons (the lazy floor of opening), one chapter's items read
// into row containers behind a virtual list, then the file copied where a
// backup goes. It writes its peak memory, in KiB, to the result file.
// Usage: floor_memory <library path> <chapter code> <copy path> <result file>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "../chapters/BenchClock.h"
#include "../chapters/FloorLazy.h"
#include "PeakMemory.h"
#include "sqlite3.h"

namespace {
// The chapter's four texts a row, each in a container of its own.
size_t ReadItems(const wchar_t* path, const wchar_t* code, std::vector<std::wstring>& texts) {
    sqlite3* db = nullptr;
    size_t rows = 0;
    if (sqlite3_open16(path, &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare16_v2(db, L"SELECT denumber, fxname, danw, unitcode FROM ysdek WHERE sura = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text16(statement, 1, code, -1, SQLITE_TRANSIENT);
            for (; sqlite3_step(statement) == SQLITE_ROW; ++rows)
                for (int column = 0; column < 4; ++column)
                    texts.emplace_back(static_cast<const wchar_t*>(sqlite3_column_text16(statement, column)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    std::wstring path = WideArgument(argv[1]), code = WideArgument(argv[2]), copy = WideArgument(argv[3]);
    HWND tree = nullptr;
    std::vector<FloorRow> rows;
    HWND window = OpenLazyFloorWindow(path.c_str(), rows, tree);
    if (!window) return 1;
    std::vector<std::wstring> texts;
    size_t items = ReadItems(path.c_str(), code.c_str(), texts);
    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    SendMessageW(list, LVM_SETITEMCOUNT, items, 0);
    UpdateWindow(window);
    DestroyWindow(window);
    if (!CopyFileW(path.c_str(), copy.c_str(), FALSE)) return 1;
    WriteResult(argv[4], PeakMemoryKiB());
    return 0;
}
