// Kills host.exe many times during the ordered insertion on 20,000 chapter
// rows and counts what the next reader finds: the old rows, the old rows plus
// the new section, or a damaged file. The kill delays are spread over the
// uninterrupted add measured in the same run (the floor), from 0 to 1.5 times
// it, and are printed as ratios of it. A kill that leaves a journal is
// followed by a window opened on the file, which must show its rows.
//
//   bench_crash_insert.exe [KILLS]     (default 120)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../../tests/support/InsertionCrash.h"
#include "BenchTiming.h"

using crash::Outcome;
using crash::RunResult;

namespace {
const int kFloorRuns = 3;
const double kSpan = 1.5;  // the last delay, as a multiple of the floor
const int kBands = 6;
}  // namespace

int main(int argc, char** argv) {
    int kills = argc > 1 ? atoi(argv[1]) : 120;
    if (kills < 1) kills = 1;
    crash::InsertionCrash experiment;
    if (!experiment.SetupError().empty()) {
        fprintf(stderr, "%s\n", experiment.SetupError().c_str());
        return 1;
    }

    std::vector<double> addMs;
    for (int i = 0; i < kFloorRuns; ++i) {
        RunResult run = experiment.Uninterrupted();
        if (run.outcome != Outcome::NewRows) {
            fprintf(stderr, "uninterrupted add: %s %s\n", crash::OutcomeName(run.outcome), run.detail.c_str());
            return 1;
        }
        addMs.push_back(run.addMs);
    }
    double floorMs = Median(addMs);
    printf("floor: the uninterrupted add of a section next to the first one (%d rows) takes %.1f ms (median of %d)\n",
           crash::kRows, floorMs, kFloorRuns);

    int counts[kBands][4] = {};
    int totals[4] = {}, journals = 0, wrongWindows = 0;
    for (int i = 0; i < kills; ++i) {
        double ratio = kills > 1 ? kSpan * i / (kills - 1) : 0.0;
        int delay = static_cast<int>(ratio * floorMs + 0.5);
        RunResult run = experiment.KillAfter(delay);
        int kind = static_cast<int>(run.outcome);
        int band = static_cast<int>(ratio / kSpan * kBands);
        if (band >= kBands) band = kBands - 1;
        ++counts[band][kind];
        ++totals[kind];
        if (run.journalLeft) ++journals;
        if (run.journalLeft && run.reopenedItems != static_cast<int>(run.chapterRows)) {
            ++wrongWindows;
            printf("  kill at %.2f of the floor (%d ms): the window opened next showed %d items for %u rows\n", ratio, delay,
                   run.reopenedItems, static_cast<unsigned>(run.chapterRows));
        }
        if (run.outcome == Outcome::Damaged || run.outcome == Outcome::RunFailed)
            printf("  kill at %.2f of the floor (%d ms): %s: %s\n", ratio, delay, crash::OutcomeName(run.outcome), run.detail.c_str());
    }

    printf("%d kills, delays from 0 to %.1f times the floor:\n", kills, kSpan);
    printf("  delay/floor   old  new  damaged  failed\n");
    for (int band = 0; band < kBands; ++band)
        printf("  %.2f-%.2f   %4d %4d %8d %7d\n", kSpan * band / kBands, kSpan * (band + 1) / kBands, counts[band][0],
               counts[band][1], counts[band][2], counts[band][3]);
    printf("old rows: %d, old rows plus the new one: %d, damaged: %d, runs that failed: %d\n", totals[0], totals[1], totals[2],
           totals[3]);
    printf("kills that left a hot journal: %d; windows opened on them that showed other rows than the file holds: %d\n",
           journals, wrongWindows);
    return totals[2] || totals[3] || wrongWindows ? 1 : 0;
}
