// The find's next match among 200,000 quota items: the whole library looked
// up for the text and the match after the one shown found in the find's
// order (CLibrarySearch, PlaceFindHits and StepFrom: all of a step but the
// tree walk and selecting in the controls), against one bare SQL scan of [ysdek] for the same text with
// LIKE (the floor), in the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "../../data/DeDatabase.h"
#include "../../data/LibrarySearch.h"
#include "../../entry/FindOrder.h"
#include "../../framework/Utf8.h"
#include "BenchLibrary.h"
#include "sqlite3.h"

namespace {
const int kItems = 200000;
const int kRounds = 7;

// The floor: one scan, LIKE on the number and the name, the five texts of every row found read.
int BareScan(sqlite3* db, const std::string& utf8) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM [ysdek] WHERE denumber LIKE ?1 OR fxname LIKE ?1", -1, &statement, nullptr);
    std::string pattern = "%" + utf8 + "%";
    sqlite3_bind_text(statement, 1, pattern.c_str(), static_cast<int>(pattern.size()), SQLITE_STATIC);
    int found = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 5; ++column) sqlite3_column_text(statement, column);
        ++found;
    }
    sqlite3_finalize(statement);
    return found;
}

struct Text {
    const char* what;
    const wchar_t* typed;
    const wchar_t* forTheFloor;  // what LIKE needs to find the same rows
};
}  // namespace

int main() {
    bench::BenchLibrary library = bench::MakeLibrary(kItems / 2, kItems / 2, false);
    CDeDatabase database;
    if (!database.Open(library.Path())) {
        fprintf(stderr, "bench: cannot open the library: %s\n", database.LastError().GetString());
        return 1;
    }
    sqlite3* db = nullptr;
    std::wstring path = library.Path().ToUtf16();
    sqlite3_open16(path.c_str(), &db);

    // The tree of the bench library: 大章, 空章, 别章, as a walk meets them.
    std::vector<ChapterEntry> entries = {{1, "1.0.0", nullptr, false}, {2, "2.0.0", nullptr, false}, {3, "3.0.0", nullptr, false}};
    std::vector<ChapterStop> stops;
    for (const ChapterEntry& entry : entries) stops.push_back(ChapterStop{&entry, false});

    const Text texts[] = {
        {"one number", L"B12345", L"B12345"},
        {"full-width", L"ｂ9999", L"B9999"},
        {"name, few", L"第777项", L"第777项"},
        {"name, many", L"第7", L"第7"},
        {"every item", L"人工挖土方", L"人工挖土方"},
    };
    printf("Next match among %d quota items, %d rounds, medians\n", kItems, kRounds);
    double worst = 0;
    for (const Text& text : texts) {
        std::string utf8 = Utf8FromWide(text.forTheFloor);
        std::vector<double> floorTimes, moduleTimes;
        int floorFound = 0;
        size_t hits = 0;
        FindHit shown;
        bool hasShown = false;
        for (int round = 0; round < kRounds; ++round) {
            double start = NowMs();
            floorFound = BareScan(db, utf8);
            floorTimes.push_back(NowMs() - start);
            start = NowMs();
            LibraryMatches matches;
            CLibrarySearch(database).Find(text.typed, matches);
            std::vector<FindHit> placed = PlaceFindHits(stops, std::move(matches));
            FindStep step = StepFrom(placed, hasShown ? &shown : nullptr, +1, CQuotaOrder());
            moduleTimes.push_back(NowMs() - start);
            hits = placed.size();
            if (step.index >= 0) shown = placed[static_cast<size_t>(step.index)], hasShown = true;
        }
        double floorMs = Median(floorTimes), moduleMs = Median(moduleTimes);
        double ratio = moduleMs / floorMs;
        if (ratio > worst) worst = ratio;
        printf("  %-11s matches: module %6zu, floor %6d   floor (LIKE scan) %7.2f ms   module (next match) %7.2f ms   ratio %.2f\n",
               text.what, hits, floorFound, floorMs, moduleMs, ratio);
    }
    printf("  worst ratio module / floor: %.2f (target at most 1.5)\n", worst);
    sqlite3_close(db);
    database.Close();
    bench::RemoveLibrary(library);
    return 0;
}
