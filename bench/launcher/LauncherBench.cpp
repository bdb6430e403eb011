// Quarnvale.exe's figures as ratios against floors measured in the same run:
// - start-up to the main window, against a program that shows a dialog of
//   the same kind (floor-window.exe);
// - bringing an Access library over and opening it (Yes in the offer to the
//   module's window), against qvlib.exe import-jet of the same file.
//
//   launcher-bench.exe ACCESS.mdb WORKDIR [RUNS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiming.h"

namespace {
std::wstring Folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// A child process owned for one scope. The handle stays null when the start fails, and the
// destructor then does nothing; otherwise leaving the scope blocks until the child has ended, so
// one run's process does not overlap the next measurement.
struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
    explicit Process(const std::wstring& commandLine) {
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        // CreateProcessW may write into its command line, so it gets a copy that can be changed.
        std::wstring line = commandLine;
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
        CloseHandle(info.hThread);
        handle = info.hProcess;
        id = info.dwProcessId;
    }
    ~Process() {
        if (!handle) return;
        // The child has normally been asked to close by now; one that is still running after 10
        // seconds is killed, and the second wait lets it finish ending.
        if (WaitForSingleObject(handle, 10000) == WAIT_TIMEOUT) {
            TerminateProcess(handle, 9);
            WaitForSingleObject(handle, 10000);
        }
        CloseHandle(handle);
    }
};

// What Match looks for and where it puts the answer; a null caption accepts any title.
struct Search {
    DWORD processId;
    const wchar_t* caption;
    bool messageBox;
    HWND found;
};

// Called by EnumWindows for each top-level window: TRUE moves on to the next one, FALSE stops at
// the first match with `found` set.
BOOL CALLBACK Match(HWND window, LPARAM lParam) {
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
    // A message box gives its text control the id 0xFFFF, which tells the offer apart from an
    // ordinary window of the same process.
    bool isBox = GetDlgItem(window, 0xFFFF) != nullptr;
    wchar_t caption[128] = {};
    GetWindowTextW(window, caption, 127);
    if (isBox != search.messageBox || (search.caption && wcscmp(caption, search.caption) != 0)) return TRUE;
    search.found = window;
    return FALSE;
}

// Polls for a window of the process; null after a minute.
HWND WaitWindow(const Process& process, const wchar_t* caption, bool messageBox = false) {
    double start = NowMs();
    while (NowMs() - start < 60000) {
        Search search = {process.id, caption, messageBox, nullptr};
        EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // The 1 ms wait is both the pause between polls and the check that the process still
        // lives; once it has exited, no window can come and the minute is not waited out.
        if (WaitForSingleObject(process.handle, 1) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Milliseconds from before the process is created until its window is visible, or -1 without a
// window. The time is taken before the window is told to close, so shutting down is not counted,
// though the call returns only after it.
double TimeToWindow(const std::wstring& program, const wchar_t* caption) {
    double start = NowMs();
    Process process(Quoted(program));
    HWND window = WaitWindow(process, caption);
    double elapsed = NowMs() - start;
    if (!window) return -1;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return elapsed;
}

// Copies the Access file into a fresh 定额库 folder of the work folder.
std::wstring FreshCopy(const std::wstring& access, const std::wstring& work, int run) {
    std::wstring base = work + L"\\run" + std::to_wstring(run);
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW((base + L"\\定额库").c_str(), nullptr);
    std::wstring path = base + L"\\定额库\\大库.mdb";
    CopyFileW(access.c_str(), path.c_str(), FALSE);
    return path;
}

// Times only the work after the Yes: the clock starts once the offer is up, leaving the launcher's
// start-up out. The module's window is looked for in the same process, and the offer itself cannot
// match because it is a message box.
double LauncherConversion(const std::wstring& launcher, const std::wstring& path) {
    Process process(Quoted(launcher) + L" " + Quoted(path));
    HWND offer = WaitWindow(process, nullptr, true);
    if (!offer) return -1;
    double start = NowMs();
    PostMessageW(offer, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    HWND quota = WaitWindow(process, L"定额库");
    double elapsed = NowMs() - start;
    if (!quota) return -1;
    PostMessageW(quota, WM_SYSCOMMAND, SC_CLOSE, 0);
    return elapsed;
}

// Times the whole life of the tool, process start included. A run still going after ten minutes
// reports STILL_ACTIVE as its exit code, which is not 0, so it gives -1 like a failed one.
double ToolImport(const std::wstring& qvlib, const std::wstring& access, const std::wstring& target) {
    double start = NowMs();
    Process process(Quoted(qvlib) + L" import-jet " + Quoted(access) + L" " + Quoted(target));
    WaitForSingleObject(process.handle, 600000);
    DWORD code = 1;
    GetExitCodeProcess(process.handle, &code);
    return code == 0 ? NowMs() - start : -1;
}

void Report(const char* what, const std::vector<double>& measured, const char* floorName, const std::vector<double>& floor) {
    double m = Median(measured), f = Median(floor);
    // A floor that is not positive prints the ratio as 0.00 instead of dividing by it.
    printf("%-40s median %8.0f ms   %-28s median %8.0f ms   ratio %.2fx\n", what, m, floorName, f, f > 0 ? m / f : 0.0);
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: launcher-bench ACCESS.mdb WORKDIR [RUNS]\n");
        return 2;
    }
    std::wstring access = argv[1], work = argv[2];
    int runs = argc > 3 ? _wtoi(argv[3]) : 5;
    std::wstring here = Folder();
    // The programs are found relative to this executable, two folders up, so the current directory
    // does not matter.
    std::wstring launcher = here + L"\\..\\..\\Quarnvale.exe", floorWindow = here + L"\\floor-window.exe",
                 qvlib = here + L"\\..\\..\\qvlib\\qvlib.exe";

    std::vector<double> startup, startupFloor;
    // Start-up gets twice the runs, 10 pairs for the default 5. Floor and launcher alternate, so a
    // drift in the machine's load touches both medians alike.
    for (int run = 0; run < runs * 2; ++run) {
        startupFloor.push_back(TimeToWindow(floorWindow, L"floor window"));
        startup.push_back(TimeToWindow(launcher, L"定额库维护"));
    }
    Report("start-up to the main window", startup, "a dialog program", startupFloor);

    std::vector<double> conversion, conversionFloor;
    for (int run = 0; run < runs; ++run) {
        // Each run converts a copy of its own, so it never meets a file an earlier run has already
        // worked on; the tool likewise writes to a new target each time.
        std::wstring copy = FreshCopy(access, work, run);
        conversion.push_back(LauncherConversion(launcher, copy));
        conversionFloor.push_back(ToolImport(qvlib, access, work + L"\\tool" + std::to_wstring(run) + L".mdb"));
    }
    Report("Access file converted and opened", conversion, "qvlib import-jet", conversionFloor);
    return 0;
}
