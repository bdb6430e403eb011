// Selecting a chapter of 10,000, 50,000 and 200,000 quota items: the time the
// quota library window takes to refill its (virtual) list, against a floor
// measured in the same run that includes Wine's list view (the same query
// into row containers kept across refills, then LVM_SETITEMCOUNT on a
// virtual list), with the growth per doubling between the sizes. Beside it,
// the query alone, and up to 50,000 items the old way's floor: a plain
// program that fills a list view with every item, redraw off.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "../../host/CreatExport.h"
#include "../../host/HostStringObject.h"
#include "../../tests/support/Robot.h"
#include "BenchLibrary.h"
#include "QueryFloor.h"
#include "RefillFloor.h"
#include "VirtualListFloor.h"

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

struct SizeResult {
    int items;
    double module, floor;
};

// Measures one library size and prints its figures; false on failure.
bool MeasureSize(const CreatExport& module, int items, SizeResult& result) {
    bench::BenchLibrary library = bench::MakeLibrary(items, kOtherItems, false);
    const bool oldWayToo = items <= 50000;  // seconds a round beyond
    int queryRows = 0, listRows = 0, virtualRows = 0;
    std::string failure;
    // The floors before and after the module, so that a drift of the machine shows.
    std::vector<double> floor = bench::MeasureVirtualListRefill(library.Path(), "1.0.0", kRounds, virtualRows);
    std::vector<double> query = bench::MeasureQueryFloor(library.Path(), "1.0.0", kRounds, queryRows);
    std::vector<double> listFill;
    if (oldWayToo) listFill = bench::MeasureFloorRefill(library.Path(), "1.0.0", kRounds, listRows);
    ModuleTimes times = MeasureModuleRefill(module, library, failure);
    std::vector<double> floorAfter = bench::MeasureVirtualListRefill(library.Path(), "1.0.0", kRounds, virtualRows);
    std::vector<double> queryAfter = bench::MeasureQueryFloor(library.Path(), "1.0.0", kRounds, queryRows);
    bench::RemoveLibrary(library);
    if (!failure.empty()) {
        fprintf(stderr, "bench: %s\n", failure.c_str());
        return false;
    }
    double floorBefore = Median(floor);
    floor.insert(floor.end(), floorAfter.begin(), floorAfter.end());
    query.insert(query.end(), queryAfter.begin(), queryAfter.end());
    double floorMs = Median(floor), moduleMs = Median(times.refill);
    printf("quota list refill, %d items (rows: module %d, floor %d, query %d), %d rounds, medians\n", items, times.rowsShown,
           virtualRows, queryRows, kRounds);
    printf("  floor  (query into kept rows, virtual list's count): %8.2f ms (before %.2f, after %.2f)\n", floorMs, floorBefore,
           Median(floorAfter));
    printf("  module (tree selection -> refilled list):            %8.2f ms (best %.2f; then painting the rows in view %.2f)\n",
           moduleMs, *std::min_element(times.refill.begin(), times.refill.end()), Median(times.paint));
    printf("  ratio module / floor: %.2f (target <= 1.3)\n", moduleMs / floorMs);
    printf("  the query alone (default page cache, four texts a row): %8.2f ms\n", Median(query));
    if (oldWayToo)
        printf("  old way's floor (a list view filled with every item, redraw off): %8.2f ms; module / it: %.2f\n",
               Median(listFill), moduleMs / Median(listFill));
    result = SizeResult{items, moduleMs, floorMs};
    return true;
}
}  // namespace

int main() {
    CreatExport module;
    if (!module.Found()) {
        fprintf(stderr, "Quarnvale.dll or its Creat export not found\n");
        return 1;
    }
    std::vector<SizeResult> results;
    for (int items : {10000, 50000, 200000}) {
        SizeResult result = {};
        if (!MeasureSize(module, items, result)) return 1;
        results.push_back(result);
    }
    for (size_t i = 1; i < results.size(); ++i) {
        const SizeResult &a = results[i - 1], &b = results[i];
        printf("growth per doubling %d -> %d items: module %.2f, floor %.2f (target <= 2.2)\n", a.items, b.items,
               GrowthPerDoubling(a.items, a.module, b.items, b.module), GrowthPerDoubling(a.items, a.floor, b.items, b.floor));
    }
    return 0;
}
