// Selecting a chapter of 10,000 quota items: the time the quota library
// window takes to refill its list, against a plain program doing the same
// query and list fill (the floor), measured in the same run.
#include <algorithm>
#include <cstdio>

#include "../../entry/CreatTool.h"
#include "../../tests/support/Robot.h"
#include "BenchLibrary.h"
#include "RefillFloor.h"

namespace {
const int kItems = 10000;
const int kRounds = 9;

std::vector<double> MeasureModuleRefill(const bench::BenchLibrary& library, int& rowsShown, std::string& failure) {
    std::vector<double> times;
    CString name = library.name, reserved, dir = library.baseDir;
    failure = robot::RunWithRobot([&] { CreatTool::Creat(name, reserved, dir, nullptr); },
                                  [&](robot::Robot& r) {
                                      HWND window = r.MainWindow();
                                      HWND tree = ::GetDlgItem(window, 3000);
                                      HWND list = ::GetDlgItem(window, 3001);
                                      HTREEITEM big = robot::Robot::FindTreeItem(tree, {"大章"});
                                      HTREEITEM empty = robot::Robot::FindTreeItem(tree, {"空章"});
                                      if (!big || !empty) throw std::runtime_error("chapters not found");
                                      for (int round = 0; round < kRounds; ++round) {
                                          r.SelectTreeItem(tree, empty);
                                          r.Sync();
                                          // The selection is sent: it returns once the list is refilled.
                                          double start = NowMs();
                                          r.SelectTreeItem(tree, big);
                                          times.push_back(NowMs() - start);
                                          rowsShown = robot::Robot::ListCount(list);
                                          r.Sync();
                                      }
                                      r.Close(window);
                                      r.WaitGone(window);
                                  },
                                  300000);
    return times;
}
}  // namespace

int main() {
    bench::BenchLibrary library = bench::MakeLibrary(kItems, 2000, false);
    int floorRows = 0, moduleRows = 0;
    std::string failure;
    // Floor before and after the module, so that a drift of the machine shows.
    std::vector<double> floorTimes = bench::MeasureFloorRefill(library.Path(), "1.0.0", kRounds, floorRows);
    std::vector<double> moduleTimes = MeasureModuleRefill(library, moduleRows, failure);
    std::vector<double> floorAfter = bench::MeasureFloorRefill(library.Path(), "1.0.0", kRounds, floorRows);
    floorTimes.insert(floorTimes.end(), floorAfter.begin(), floorAfter.end());
    bench::RemoveLibrary(library);
    if (!failure.empty()) {
        fprintf(stderr, "bench: %s\n", failure.c_str());
        return 1;
    }
    double floorMs = Median(floorTimes), moduleMs = Median(moduleTimes);
    printf("quota list refill, %d items (rows shown: module %d, floor %d), %d rounds, medians\n", kItems, moduleRows,
           floorRows, kRounds);
    printf("  floor  (SQLite + list view, redraw off): %8.2f ms (before %.2f, after %.2f)\n", floorMs,
           Median(std::vector<double>(floorTimes.begin(), floorTimes.begin() + kRounds)), Median(floorAfter));
    printf("  module (tree selection -> refilled list): %8.2f ms (best %.2f)\n", moduleMs,
           *std::min_element(moduleTimes.begin(), moduleTimes.end()));
    printf("  ratio module / floor: %.2f (target at most 1.2)\n", moduleMs / floorMs);
    return 0;
}
