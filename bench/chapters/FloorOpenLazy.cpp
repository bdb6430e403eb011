// Floor for opening a library as the module now does: a plain window with the
// controls of the module's (a tree view, a report list view with its four
// columns, four buttons, the find field and its label), the same rows read
// with SQLite, the top level sorted in the natural order of the names and
// inserted with redrawing off, every item with children given its button,
// then shown. The whole job is inside the clock: window and controls, open,
// read, sort, insert, show.
// Usage: floor_open_lazy <library path> <result file>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "FloorLazy.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::wstring path = WideArgument(argv[1]);

    double start = NowMs();
    HWND tree = nullptr;
    std::vector<FloorRow> rows;
    HWND window = OpenLazyFloorWindow(path.c_str(), rows, tree);
    if (!window) return 1;
    double ms = NowMs() - start;
    WriteResult(argv[2], ms);
    DestroyWindow(window);
    return 0;
}
