// Opening libraries of 10,000, 100,000 and 300,000 chapter rows: from the
// call of Creat (through its export, as a host calls it) to the window being
// shown, against floor programs on the same file in the same run: the lazy
// floor (the top level sorted and inserted with its buttons, as the module
// fills the tree), the whole tree (every item, sorted, breadth first, redraw
// off) and, up to 100,000 rows, the old way (stored order, then the
// control's sort walking the tree). The growth per doubling of the module
// and of the lazy floor is printed between the sizes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../host/CreatExport.h"
#include "../WindowOpening.h"
#include "BenchClock.h"
#include "BenchLibrary.h"

namespace {
const int kRounds = 7;
WindowOpening* g_opening = nullptr;

double OpenOnce(const CreatExport& module, const std::string& dir, const std::string& name) {
    return g_opening->Time(module, dir, name);
}

void PrintRuns(const char* what, const std::vector<double>& runs) {
    printf("  %-22s", what);
    for (double v : runs) printf(" %.1f", v);
    printf("\n");
}

struct SizeResult {
    int rows;
    double module, lazyFloor;
};

bool MeasureSize(const CreatExport& module, const std::string& dir, int chapters, SizeResult& result) {
    int rows = chapters * kBenchRowsPerChapter;
    std::string name = "bench" + std::to_string(rows);
    if (!WriteBenchLibrary(dir, name, chapters)) {
        fprintf(stderr, "cannot write the library of %d rows\n", rows);
        return false;
    }
    std::string path = "\"" + dir + "\\定额库\\" + name + ".mdb\"";
    const bool oldWayToo = rows <= 100000;  // seconds a run beyond
    // Warm-up of all.
    OpenOnce(module, dir, name);
    RunFloor("qv_floor_chapter_open_lazy.exe", path);
    RunFloor("qv_floor_chapter_open.exe", path);
    if (oldWayToo) RunFloor("qv_floor_chapter_open_control_sort.exe", path);
    std::vector<double> opened, lazy, floor, oldWay;
    for (int i = 0; i < kRounds; ++i) {
        opened.push_back(OpenOnce(module, dir, name));
        lazy.push_back(RunFloor("qv_floor_chapter_open_lazy.exe", path));
        floor.push_back(RunFloor("qv_floor_chapter_open.exe", path));
        if (oldWayToo) oldWay.push_back(RunFloor("qv_floor_chapter_open_control_sort.exe", path));
    }
    double m = Median(opened), l = Median(lazy), f = Median(floor);
    printf("open %d chapter rows, %d rounds, medians:\n", rows, kRounds);
    printf("  module %.1f ms, lazy floor (controls; top level sorted, buttons, redraw off) %.1f ms: ratio %.2f (target <= 1.3)\n", m, l,
           m / l);
    printf("  whole tree floor (every item sorted, breadth first) %.1f ms: %.2f x the module\n", f, f / m);
    if (oldWayToo) {
        double o = Median(oldWay);
        printf("  old way (stored order, control's sort, tree walk) %.1f ms: %.2f x the module\n", o, o / m);
    }
    PrintRuns("module runs:", opened);
    PrintRuns("lazy floor runs:", lazy);
    PrintRuns("whole tree runs:", floor);
    if (oldWayToo) PrintRuns("old way runs:", oldWay);
    result = SizeResult{rows, m, l};
    return true;
}

void PrintGrowth(const std::vector<SizeResult>& sizes) {
    for (size_t i = 1; i < sizes.size(); ++i) {
        const SizeResult &a = sizes[i - 1], &b = sizes[i];
        printf("growth per doubling %d -> %d rows: module %.2f, lazy floor %.2f (target <= 2.2)\n", a.rows, b.rows,
               GrowthPerDoubling(a.rows, a.module, b.rows, b.module), GrowthPerDoubling(a.rows, a.lazyFloor, b.rows, b.lazyFloor));
    }
}
}  // namespace

// Arguments: the library sizes to measure, in chapters of 50 rows (default
// 200, 2000 and 6000: 10,000, 100,000 and 300,000 rows).
int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(atoi(argv[i]));
    if (sizes.empty()) sizes = {200, 2000, 6000};
    CreatExport module;
    if (!module.Found()) {
        fprintf(stderr, "Quarnvale.dll or its Creat export not found\n");
        return 1;
    }
    std::string dir = MakeBenchFolder();
    WindowOpening opening;
    g_opening = &opening;
    bool ok = true;
    std::vector<SizeResult> results;
    for (int chapters : sizes) {
        SizeResult result = {};
        ok = ok && chapters > 0 && MeasureSize(module, dir, chapters, result);
        if (ok) results.push_back(result);
    }
    PrintGrowth(results);
    return ok ? 0 : 1;
}
