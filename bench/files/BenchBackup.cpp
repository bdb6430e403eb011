// The checked backup and the opening check on the large library of the
// chapter benchmarks (20,000 rows), each as a ratio against a floor measured
// in the same run: a plain byte copy of the file, and reading its first page.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../data/LibraryCheck.h"
#include "../../entry/LibraryBackup.h"
#include "../chapters/BenchLibrary.h"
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

int main() {
    std::string folder = MakeBenchFolder();
    if (folder.empty() || !WriteBenchLibrary(folder, "bench")) return 1;
    CString dir(folder.c_str());
    CString path = dir + "\\定额库\\bench.mdb";
    CString name("bench");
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
    if (!usable) return 1;

    std::printf("backup of %d rows: %.1f ms, floor (byte copy) %.1f ms, ratio %.1f\n", kBenchRows, backup, floorCopy,
                backup / floorCopy);
    std::printf("opening check: %.2f ms, floor (read the first page) %.2f ms, ratio %.1f\n", check, floorRead,
                check / floorRead);
    return 0;
}
