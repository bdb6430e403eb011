// FindQuota in a library of 200,000 items whose file has an index on
// denumber, against the bare indexed SQLite look-up of the same numbers in
// the same run (the floor).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../data/DeDatabase.h"
#include "../../data/QuotaRecord.h"
#include "../../data/QuotaStore.h"
#include "BenchLibrary.h"
#include "sqlite3.h"

namespace {
const int kItems = 200000;
const int kLookUps = 4000;
const int kRounds = 5;

// Numbers that exist, spread over the table, and some that do not.
std::vector<CString> Numbers() {
    std::vector<CString> numbers;
    unsigned seed = 12345;
    for (int i = 0; i < kLookUps; ++i) {
        seed = seed * 1103515245u + 12345u;
        CString number;
        if (i % 10 == 9) number.Format("X%u", seed % 100000);
        else if (i % 2) number.Format("B%u", (seed >> 8) % 100000);
        else number.Format("%c%u", (seed & 1) ? 'O' : 'P', (seed >> 8) % 50000);
        numbers.push_back(number);
    }
    return numbers;
}

// The floor: prepare, bind, step through the rows reading the five texts, finalize.
int BareLookUp(sqlite3* db, const std::string& number) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM [ysdek] WHERE denumber = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, number.c_str(), static_cast<int>(number.size()), SQLITE_STATIC);
    int found = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 5; ++column) sqlite3_column_text(statement, column);
        ++found;
    }
    sqlite3_finalize(statement);
    return found;
}

}  // namespace

int main() {
    bench::BenchLibrary library = bench::MakeLibrary(kItems / 2, kItems / 2, true);
    std::vector<CString> numbers = Numbers();
    std::vector<std::string> plainNumbers;
    for (const CString& number : numbers) plainNumbers.push_back(number.GetString());  // ASCII: the same bytes in UTF-8

    CDeDatabase database;
    if (!database.Open(library.Path())) {
        fprintf(stderr, "bench: cannot open the library: %s\n", database.LastError().GetString());
        return 1;
    }
    CQuotaStore store(database);
    sqlite3* db = nullptr;
    std::wstring path = library.Path().ToUtf16();
    sqlite3_open16(path.c_str(), &db);

    std::vector<double> floorTimes, moduleTimes;
    int floorFound = 0, moduleFound = 0;
    for (int round = 0; round < kRounds; ++round) {
        floorFound = moduleFound = 0;
        double start = NowMs();
        for (const std::string& number : plainNumbers) floorFound += BareLookUp(db, number) > 0;
        floorTimes.push_back((NowMs() - start) * 1000.0 / kLookUps);
        start = NowMs();
        for (const CString& number : numbers) {
            QuotaRecord record;
            store.FindQuota(number, record);
            moduleFound += !record.m_strNumber.IsEmpty();
        }
        moduleTimes.push_back((NowMs() - start) * 1000.0 / kLookUps);
    }
    sqlite3_close(db);
    database.Close();  // lets go of the file
    bench::RemoveLibrary(library);

    double floorUs = Median(floorTimes), moduleUs = Median(moduleTimes);
    printf("FindQuota, %d items, index on denumber, %d look-ups x %d rounds (found: module %d, floor %d), medians\n",
           kItems, kLookUps, kRounds, moduleFound, floorFound);
    printf("  floor  (bare indexed SQLite look-up): %8.2f us per look-up\n", floorUs);
    printf("  module (CQuotaStore::FindQuota):      %8.2f us per look-up\n", moduleUs);
    printf("  ratio module / floor: %.2f (target at most 2)\n", moduleUs / floorUs);
    return 0;
}
