// The checked backup and the opening check on libraries of 20,000 chapter
// rows with 200,000 quota items and of 100,000 with 1,000,000, each as a
// ratio against a floor measured in the same run: a plain byte copy of the
// file, and reading its first page.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../data/LibraryCheck.h"
#include "../../entry/LibraryBackup.h"
#include "../chapters/BenchLibrary.h"
#include "BenchItems.h"
#include "BenchTiming.h"

namespace {
const int kRuns = 7;

template <class Work>
double MedianMs(Work work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        double start = NowMs();
        work();
        times.push_back(NowMs() - start);
    }
    return Median(times);
}
}  // namespace

bool MeasureSize(const std::string& folder, int chapters, int items) {
    CString dir(folder.c_str());
    std::string base = "bench" + std::to_string(chapters);
    CString name(base.c_str());
    CString path = dir + "\\定额库\\" + name + ".mdb";
    if (!WriteBenchLibrary(folder, base, chapters) || !AddQuotaItems(path, items)) return false;
    ::CreateDirectoryA(dir + "\\备份定额库", nullptr);

    double floorCopy = MedianMs([&] { ::CopyFileA(path, dir + "\\备份定额库\\floor.mdb", FALSE); });
    double backup = MedianMs([&] {
        CString target = dir;
        BackUpLibrary(path, name, target, nullptr);
    });
    double floorRead = MedianMs([&] {
        HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        char page[4096];
        DWORD got = 0;
        ::ReadFile(file, page, sizeof page, &got, nullptr);
        ::CloseHandle(file);
    });
    bool usable = true;
    double check = MedianMs([&] { usable = usable && CheckLibraryFile(path).kind == LibraryVerdict::Usable; });
    if (!usable) return false;

    std::printf("backup of %d chapter rows and %d items: %.1f ms, floor (byte copy) %.1f ms, ratio %.2f\n",
                chapters * kBenchRowsPerChapter, items, backup, floorCopy, backup / floorCopy);
    std::printf("  opening check: %.2f ms, floor (read the first page) %.2f ms, ratio %.1f\n", check, floorRead, check / floorRead);
    ::DeleteFileA(path);
    return true;
}

int main() {
    std::string folder = MakeBenchFolder();
    if (folder.empty()) return 1;
    // 20,000 rows and 200,000 items (target: at most 3 x the copy); 100,000 and 1,000,000 (target: at most 1 s).
    if (!MeasureSize(folder, 400, 200000) || !MeasureSize(folder, 2000, 1000000)) return 1;
    return 0;
}
