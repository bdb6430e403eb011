// The ordered insertion next to the first section of the large library
// (almost every row moves): the chapter store's InsertAfter in a write
// transaction, as the chapter commands run it, against the floor program on
// a fresh copy of the same file.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "../../data/ChapterStore.h"
#include "../../data/DeDatabase.h"
#include "../../data/WriteTransaction.h"
#include "BenchClock.h"
#include "BenchLibrary.h"

namespace {
// The row key of the row carrying `code`; -1 when there is none.
long long KeyOfCode(CChapterStore& store, const char* code) {
    ChapterRows rows;
    if (!store.LoadRows(rows)) return -1;
    for (const ChapterRow& row : rows.rows)
        if (!row.codeNull && row.code == code) return row.key;
    return -1;
}
}  // namespace

int main() {
    std::string dir = MakeBenchFolder();
    if (!WriteBenchLibrary(dir, "bench")) {
        fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    std::string master = dir + "\\定额库\\bench.mdb";
    std::string work = dir + "\\定额库\\work.mdb";

    std::vector<double> module, floor;
    for (int i = 0; i < 8; ++i) {
        CopyFileA(master.c_str(), work.c_str(), FALSE);
        double ms = -1;
        {
            CDeDatabase database;
            if (!database.Open(work.c_str())) return 1;
            CChapterStore store(database);
            long long reference = KeyOfCode(store, "1.1.0"), key = 0;
            if (reference < 0) return 1;
            double start = NowMs();
            CWriteTransaction change(database);
            bool ok = change.IsActive() && store.InsertAfter(reference, "1.8.0", "新的节", key) && change.Commit();
            ms = NowMs() - start;
            if (!ok) {
                fprintf(stderr, "insert failed: %s\n", database.LastError().GetString());
                return 1;
            }
        }  // the session lets the work copy go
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
