// InsertChapterAfter next to the first section of the large library (almost
// every row moves), against the floor program on a fresh copy of the same file.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "../../chapters/ItemCodeTable.h"
#include "../../data/DeDatabase.h"
#include "BenchClock.h"
#include "BenchLibrary.h"

int main() {
    std::string dir = MakeBenchFolder();
    if (!WriteBenchLibrary(dir, "bench")) {
        fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    std::string master = dir + "\\定额库\\bench.mdb";
    std::string work = dir + "\\定额库\\work.mdb";
    CDeDatabase& database = *CDeDatabase::Instance();
    unsigned reference = ItemCodeTable.Append("1.1.0", nullptr);

    std::vector<double> module, floor;
    for (int i = 0; i < 8; ++i) {
        CopyFileA(master.c_str(), work.c_str(), FALSE);
        if (!database.Open(work.c_str())) return 1;
        double start = NowMs();
        bool ok = database.InsertChapterAfter(reference, "1.8.0", "新的节");
        double ms = NowMs() - start;
        database.Open(master.c_str());  // lets the work copy go
        if (!ok) return 1;
        CopyFileA(master.c_str(), work.c_str(), FALSE);
        double floorMs = RunFloor("qv_floor_chapter_insert.exe", "\"" + work + "\" 1.1.0");
        if (i == 0) continue;  // warm-up
        module.push_back(ms);
        floor.push_back(floorMs);
    }
    double m = Median(module), f = Median(floor);
    printf("insert next to the first section (%d rows move): module %.1f ms, floor %.1f ms, ratio %.2f (target <= 1.5)\n",
           kBenchRows - 2, m, f, m / f);
    printf("  module runs:");
    for (double v : module) printf(" %.1f", v);
    printf("\n  floor runs: ");
    for (double v : floor) printf(" %.1f", v);
    printf("\n");
    return 0;
}
