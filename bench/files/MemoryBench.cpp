// Peak memory on a library of 100,000 chapter rows and 1,000,000 quota items,
// each run a fresh process, alternating with its floor in the same run:
// - closing: the checked backup (BackUpLibrary) against a plain byte copy of
//   the file (target: at most 1.15 times the copy's peak);
// - a whole session: the module as a host runs it (Creat through its export;
//   the window opens, one sub-section is selected and its items shown, the
//   window is closed and the library backed up) against the same job done
//   plainly with SQLite's default page cache (MemoryFloor.cpp). The module's
//   page cache grows with the pages read, up to its budget of 64 MiB: on this
//   library, whose items have no index by chapter, a refill reads them all.
// Usage: qv_bench_memory (the parent); the runs are
//   qv_bench_memory module DIR NAME RESULT | backup PATH NAME DIR RESULT | copy PATH TARGET RESULT
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../entry/LibraryBackup.h"
#include "../../host/CreatExport.h"
#include "../../host/HostStringObject.h"
#include "../../tests/support/Robot.h"
#include "../chapters/BenchClock.h"
#include "../chapters/BenchLibrary.h"
#include "BenchItems.h"
#include "PeakMemory.h"

namespace {
const int kRuns = 5;
const int kChapters = 2000, kItems = 1000000;  // 100,000 rows of [index]
// The first chapter's first sub-section (code 1.1.1) by its labels, as the bench library names them.
const char kChapter[] = "第174章 工程", kSection[] = "第六节", kSubSection[] = "子目6-1";
const char kSubSectionCode[] = "1.1.1";

int RunSession(const char* dir, const char* name) {
    CreatExport module;
    if (!module.Found()) return 1;
    HostStringObject hostName(name), reserved(""), base(dir);
    std::string failure = robot::RunWithRobot([&] { module.Call(hostName.Get(), reserved.Get(), base.Get(), nullptr); },
                                              [&](robot::Robot& r) {
                                                  HWND window = r.MainWindow(60000);
                                                  HWND tree = ::GetDlgItem(window, 3000), list = ::GetDlgItem(window, 3001);
                                                  HTREEITEM item = robot::Robot::FindTreeItem(tree, {kChapter, kSection, kSubSection});
                                                  if (!item) throw std::runtime_error("the sub-section is not in the tree");
                                                  r.SelectTreeItem(tree, item);
                                                  r.WaitUntil([&] { return robot::Robot::ListCount(list) > 0; }, "its items");
                                                  r.Close(window);
                                                  r.WaitGone(window, 60000);
                                                  r.WaitUntil([&] { return r.CallReturned(); }, "the backup", 60000);
                                              },
                                              300000);
    if (failure.empty()) return 0;
    fprintf(stderr, "bench: %s\n", failure.c_str());
    return 1;
}

// One run of this program in a mode; its peak goes to the result file.
int RunMode(int argc, char** argv) {
    const char* mode = argv[1];
    int result = 1;
    if (strcmp(mode, "module") == 0 && argc == 5) {
        result = RunSession(argv[2], argv[3]);
    } else if (strcmp(mode, "backup") == 0 && argc == 6) {
        CString dir(argv[4]);
        BackUpLibrary(CString(argv[2]), CString(argv[3]), dir, nullptr);
        result = dir == argv[4] ? 1 : 0;  // on success dir names the backup
    } else if (strcmp(mode, "copy") == 0 && argc == 5) {
        result = ::CopyFileA(argv[2], argv[3], FALSE) ? 0 : 1;
    } else {
        return 2;
    }
    if (result == 0) WriteResult(argv[argc - 1], PeakMemoryKiB());
    return result;
}

void Report(const char* what, const char* floorWhat, const std::vector<double>& measured, const std::vector<double>& floor,
            const char* target) {
    double m = Median(measured), f = Median(floor);
    printf("  %s %.0f KiB, floor (%s) %.0f KiB: ratio %.3f%s\n", what, m, floorWhat, f, m / f, target);
    printf("    runs:");
    for (double v : measured) printf(" %.0f", v);
    printf("; floor runs:");
    for (double v : floor) printf(" %.0f", v);
    printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return RunMode(argc, argv);
    std::string folder = MakeBenchFolder();
    const std::string name = "bench-memory";
    const std::string path = folder + "\\定额库\\" + name + ".mdb", backups = folder + "\\备份定额库";
    if (folder.empty() || !WriteBenchLibrary(folder, name, kChapters) || !AddQuotaItems(CString(path.c_str()), kItems)) {
        fprintf(stderr, "cannot write the library\n");
        return 1;
    }
    ::CreateDirectoryA(backups.c_str(), nullptr);
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    const std::string backupArguments = "backup " + quoted(path) + " " + name + " " + quoted(folder);
    const std::string copyArguments = "copy " + quoted(path) + " " + quoted(backups + "\\copy.mdb");
    const std::string sessionArguments = "module " + quoted(folder) + " " + name;
    const std::string sessionFloorArguments = quoted(path) + " " + kSubSectionCode + " " + quoted(backups + "\\floor.mdb");
    std::vector<double> backup, copy, session, sessionFloor;
    for (int i = 0; i < kRuns; ++i) {
        backup.push_back(RunFloor("qv_bench_memory.exe", backupArguments));
        copy.push_back(RunFloor("qv_bench_memory.exe", copyArguments));
        session.push_back(RunFloor("qv_bench_memory.exe", sessionArguments));
        sessionFloor.push_back(RunFloor("qv_floor_memory.exe", sessionFloorArguments));
    }
    printf("peak memory of a process, %d chapter rows and %d items, %d runs each, medians:\n", kChapters * kBenchRowsPerChapter, kItems,
           kRuns);
    Report("closing: the checked backup", "a byte copy of the file", backup, copy, " (target <= 1.15)");
    Report("a whole session (open, one sub-section, close)", "the same job plainly, default page cache", session, sessionFloor,
           "; the module's page cache budget is 65536 KiB");
    ::DeleteFileA(path.c_str());
    return 0;
}
