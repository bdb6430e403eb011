// Opening a library of 20,000 chapter rows: from the call of Creat to the
// window being shown, against the floor program on the same file.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "../../entry/CreatTool.h"
#include "BenchClock.h"
#include "BenchLibrary.h"

namespace {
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

double OpenOnce(const std::string& dir) {
    CString name("bench"), reserved, base(dir.c_str());
    g_shownAt = -1;
    double start = NowMs();
    if (!CreatTool::Creat(name, reserved, base, nullptr)) return -1;
    return g_shownAt < 0 ? -1 : g_shownAt - start;
}
}  // namespace

int main() {
    std::string dir = MakeBenchFolder();
    if (!WriteBenchLibrary(dir, "bench")) {
        fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    std::string path = dir + "\\定额库\\bench.mdb";
    HHOOK hook = SetWindowsHookExA(WH_CBT, &WatchShow, nullptr, GetCurrentThreadId());
    OpenOnce(dir);  // warm-up of both
    RunFloor("qv_floor_chapter_open.exe", "\"" + path + "\"");
    std::vector<double> module, floor;
    for (int i = 0; i < 7; ++i) {
        module.push_back(OpenOnce(dir));
        floor.push_back(RunFloor("qv_floor_chapter_open.exe", "\"" + path + "\""));
    }
    UnhookWindowsHookEx(hook);
    double m = Median(module), f = Median(floor);
    printf("open %d chapter rows: module %.1f ms, floor %.1f ms, ratio %.2f (target <= 1.2)\n", kBenchRows, m, f, m / f);
    printf("  module runs:");
    for (double v : module) printf(" %.1f", v);
    printf("\n  floor runs: ");
    for (double v : floor) printf(" %.1f", v);
    printf("\n");
    return 0;
}
