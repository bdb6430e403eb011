// Opening libraries of 20,000 and 100,000 chapter rows: from the call of
// Creat (through its export, as a host calls it) to the window being shown,
// against two floor programs on the same file in the same run: the floor
// that inserts the already sorted items breadth first with redrawing off,
// and the old way (stored order, then the control's sort walking the tree).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../host/CreatExport.h"
#include "../../host/HostStringObject.h"
#include "BenchClock.h"
#include "BenchLibrary.h"

namespace {
const int kRounds = 7;
double g_shownAt = -1;

// The moment the quota library window is activated, as it is shown; then it
// is closed at once. A CBT hook runs only on such events, so it does not slow
// down the messages of loading.
LRESULT CALLBACK WatchShow(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_shownAt < 0 && !GetParent(window)) {
        char caption[64] = {};
        GetWindowTextA(window, caption, sizeof caption - 1);
        if (strcmp(caption, "定额库") == 0) {
            g_shownAt = NowMs();
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

double OpenOnce(const CreatExport& module, const std::string& dir, const std::string& name) {
    HostStringObject hostName(name.c_str()), reserved(""), base(dir.c_str());
    g_shownAt = -1;
    double start = NowMs();
    if (!module.Call(hostName.Get(), reserved.Get(), base.Get(), nullptr)) return -1;
    return g_shownAt < 0 ? -1 : g_shownAt - start;
}

void PrintRuns(const char* what, const std::vector<double>& runs) {
    printf("  %-22s", what);
    for (double v : runs) printf(" %.1f", v);
    printf("\n");
}

bool MeasureSize(const CreatExport& module, const std::string& dir, int chapters) {
    int rows = chapters * kBenchRowsPerChapter;
    std::string name = "bench" + std::to_string(rows);
    if (!WriteBenchLibrary(dir, name, chapters)) {
        fprintf(stderr, "cannot write the library of %d rows\n", rows);
        return false;
    }
    std::string path = "\"" + dir + "\\定额库\\" + name + ".mdb\"";
    // Warm-up of all three.
    OpenOnce(module, dir, name);
    RunFloor("qv_floor_chapter_open.exe", path);
    RunFloor("qv_floor_chapter_open_control_sort.exe", path);
    std::vector<double> opened, floor, oldWay;
    for (int i = 0; i < kRounds; ++i) {
        opened.push_back(OpenOnce(module, dir, name));
        floor.push_back(RunFloor("qv_floor_chapter_open.exe", path));
        oldWay.push_back(RunFloor("qv_floor_chapter_open_control_sort.exe", path));
    }
    double m = Median(opened), f = Median(floor), o = Median(oldWay);
    printf("open %d chapter rows, %d rounds, medians:\n", rows, kRounds);
    printf("  module %.1f ms, floor (sorted, breadth first, redraw off) %.1f ms: ratio %.2f (target <= 1.2)\n", m, f, m / f);
    printf("  old way (stored order, control's sort, tree walk) %.1f ms: %.2f x the floor, %.2f x the module\n", o, o / f,
           o / m);
    PrintRuns("module runs:", opened);
    PrintRuns("floor runs:", floor);
    PrintRuns("old way runs:", oldWay);
    return true;
}
}  // namespace

// Arguments: the library sizes to measure, in chapters of 50 rows (default 400 and 2000).
int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(atoi(argv[i]));
    if (sizes.empty()) sizes = {kBenchChapters, 5 * kBenchChapters};
    CreatExport module;
    if (!module.Found()) {
        fprintf(stderr, "Quarnvale.dll or its Creat export not found\n");
        return 1;
    }
    std::string dir = MakeBenchFolder();
    HHOOK hook = SetWindowsHookExA(WH_CBT, &WatchShow, nullptr, GetCurrentThreadId());
    bool ok = true;
    for (int chapters : sizes) ok = ok && chapters > 0 && MeasureSize(module, dir, chapters);
    UnhookWindowsHookEx(hook);
    return ok ? 0 : 1;
}
