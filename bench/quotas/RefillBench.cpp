// Selecting a chapter of 10,000 and of 50,000 quota items: the time the
// quota library window takes to refill its (virtual) list, against the
// list's query alone (reading every row's four texts) measured
// in the same run; the 50,000 figure also against the 10,000 one. Beside
// them, the old way's floor: a plain program that fills a list view with
// every item, redraw off.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "../../host/CreatExport.h"
#include "../../host/HostStringObject.h"
#include "../../tests/support/Robot.h"
#include "BenchLibrary.h"
#include "QueryFloor.h"
#include "RefillFloor.h"

namespace {
const int kRounds = 9;
const int kOtherItems = 2000;

struct ModuleTimes {
    std::vector<double> refill;  // the selection, until the sent message returns with the list refilled
    std::vector<double> paint;   // then painting the rows in view, which ask for their texts
    int rowsShown = 0;
};

ModuleTimes MeasureModuleRefill(const CreatExport& module, const bench::BenchLibrary& library, std::string& failure) {
    ModuleTimes times;
    HostStringObject name(library.name), reserved(""), dir(library.baseDir);
    failure = robot::RunWithRobot([&] { module.Call(name.Get(), reserved.Get(), dir.Get(), nullptr); },
                                  [&](robot::Robot& r) {
                                      HWND window = r.MainWindow();
                                      HWND tree = ::GetDlgItem(window, 3000);
                                      HWND list = ::GetDlgItem(window, 3001);
                                      HTREEITEM big = robot::Robot::FindTreeItem(tree, {"大章"});
                                      HTREEITEM empty = robot::Robot::FindTreeItem(tree, {"空章"});
                                      if (!big || !empty) throw std::runtime_error("chapters not found");
                                      for (int round = 0; round < kRounds; ++round) {
                                          r.SelectTreeItem(tree, empty);
                                          ::UpdateWindow(list);
                                          r.Sync();
                                          // The selection is sent: it returns once the list is refilled.
                                          double start = NowMs();
                                          r.SelectTreeItem(tree, big);
                                          double selected = NowMs();
                                          ::UpdateWindow(list);
                                          times.refill.push_back(selected - start);
                                          times.paint.push_back(NowMs() - selected);
                                          times.rowsShown = robot::Robot::ListCount(list);
                                          r.Sync();
                                      }
                                      r.Close(window);
                                      r.WaitGone(window);
                                  },
                                  300000);
    return times;
}

// Measures one library size; prints its figures; the module's median, -1 on failure.
double MeasureSize(const CreatExport& module, int items) {
    bench::BenchLibrary library = bench::MakeLibrary(items, kOtherItems, false);
    int queryRows = 0, listRows = 0;
    std::string failure;
    // The floors before and after the module, so that a drift of the machine shows.
    std::vector<double> query = bench::MeasureQueryFloor(library.Path(), "1.0.0", kRounds, queryRows);
    std::vector<double> listFill = bench::MeasureFloorRefill(library.Path(), "1.0.0", kRounds, listRows);
    ModuleTimes times = MeasureModuleRefill(module, library, failure);
    std::vector<double> queryAfter = bench::MeasureQueryFloor(library.Path(), "1.0.0", kRounds, queryRows);
    std::vector<double> listAfter = bench::MeasureFloorRefill(library.Path(), "1.0.0", kRounds, listRows);
    bench::RemoveLibrary(library);
    if (!failure.empty()) {
        fprintf(stderr, "bench: %s\n", failure.c_str());
        return -1;
    }
    double queryBefore = Median(query), listBefore = Median(listFill);
    query.insert(query.end(), queryAfter.begin(), queryAfter.end());
    listFill.insert(listFill.end(), listAfter.begin(), listAfter.end());
    double floorMs = Median(query), moduleMs = Median(times.refill);
    printf("quota list refill, %d items (rows: module %d, query %d, list fill %d), %d rounds, medians\n", items,
           times.rowsShown, queryRows, listRows, kRounds);
    printf("  floor  (the query alone, four texts a row): %8.2f ms (before %.2f, after %.2f)\n", floorMs, queryBefore,
           Median(queryAfter));
    printf("  module (tree selection -> refilled list):   %8.2f ms (best %.2f; then painting the rows in view %.2f)\n",
           moduleMs, *std::min_element(times.refill.begin(), times.refill.end()), Median(times.paint));
    printf("  ratio module / floor: %.2f (target at most 1.3 at 10,000)\n", moduleMs / floorMs);
    printf("  old way's floor (a list view filled with every item, redraw off): %8.2f ms (before %.2f, after %.2f);"
           " module / it: %.2f\n",
           Median(listFill), listBefore, Median(listAfter), moduleMs / Median(listFill));
    return moduleMs;
}
}  // namespace

int main() {
    CreatExport module;
    if (!module.Found()) {
        fprintf(stderr, "Quarnvale.dll or its Creat export not found\n");
        return 1;
    }
    double small = MeasureSize(module, 10000);
    double large = small < 0 ? -1 : MeasureSize(module, 50000);
    if (large < 0) return 1;
    printf("50,000 items against 10,000 (module medians): %.2f ms / %.2f ms = %.2f (target at most 6)\n", large, small,
           large / small);
    return 0;
}
