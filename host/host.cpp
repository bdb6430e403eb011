// A small host: loads Quarnvale.dll, calls CreatTool::Creat with the library
// name and base directory of its command line, prints the result and dir.
//
//   host.exe NAME DIR [--parent]
// With --parent the call gets a top-level window of the host as its parent.
// It also prints how long Creat took to show the quota library window
// (window_ms) and how long the whole call took (elapsed_ms).
//
// It calls the module as a host built with Microsoft's compiler does: Creat
// by its decorated name, strings of the host's library from a string manager
// that counts its buffers, a window object of the host's library. Afterwards
// it checks that every string it handed over is still sound and, once it has
// destroyed them, that each buffer was freed exactly once; a fault is printed
// and ends the program with exit code 3.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "CreatExport.h"
#include "HostStringObject.h"
#include "HostWindowObject.h"

namespace {
struct WindowSearch {
    HWND found;
};

BOOL CALLBACK FindQuotaWindow(HWND window, LPARAM lParam) {
    char caption[64] = {}, className[64] = {};
    GetClassNameA(window, className, sizeof className - 1);
    GetWindowTextA(window, caption, sizeof caption - 1);
    // A message box captioned like the window has the static 0xFFFF.
    if (strcmp(className, "#32770") != 0 || strcmp(caption, "定额库") != 0 || GetDlgItem(window, 0xFFFF) || !IsWindowVisible(window))
        return TRUE;
    reinterpret_cast<WindowSearch*>(lParam)->found = window;
    return FALSE;
}

// Watches the UI thread for the quota library window and notes when it shows.
class WindowWatch {
public:
    explicit WindowWatch(DWORD uiThread) : m_started(GetTickCount()), m_shownAfter(-1), m_stop(false) {
        m_thread = std::thread([this, uiThread] {
            while (!m_stop) {
                WindowSearch search = {nullptr};
                EnumThreadWindows(uiThread, &FindQuotaWindow, reinterpret_cast<LPARAM>(&search));
                if (search.found) {
                    m_shownAfter = static_cast<long>(GetTickCount() - m_started);
                    return;
                }
                Sleep(2);
            }
        });
    }
    ~WindowWatch() {
        m_stop = true;
        m_thread.join();
    }
    long ShownAfter() const { return m_shownAfter; }

private:
    DWORD m_started;
    std::atomic<long> m_shownAfter;
    std::atomic<bool> m_stop;
    std::thread m_thread;
};
}  // namespace

// Prints what is wrong with a string the host handed over; true when sound.
bool CheckString(const char* what, const HostStringObject& string) {
    const char* problem = string.Problem();
    if (problem) fprintf(stderr, "host: %s after the call: %s\n", what, problem);
    return problem == nullptr;
}

bool CheckCounts() {
    QvHostStringCounts counts = QvHostStringCountsNow();
    bool balanced = counts.badFrees == 0 && counts.live == 0 && counts.allocations == counts.frees;
    if (!balanced)
        fprintf(stderr, "host: string buffers allocated %ld, freed %ld, freed wrongly %ld, left %ld\n", counts.allocations,
                counts.frees, counts.badFrees, counts.live);
    return balanced;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: host NAME DIR [--parent]\n");
        return 2;
    }
    CreatExport creat;
    if (!creat.Found()) {
        fprintf(stderr, "host: Quarnvale.dll or its export %s not found\n", QV_CREAT_EXPORT);
        return 2;
    }
    HWND frame = nullptr;
    if (argc > 3 && strcmp(argv[3], "--parent") == 0)
        frame = CreateWindowExA(0, "STATIC", "Quarnvale host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    bool result;
    bool sound = true;
    long windowMs;
    DWORD started = GetTickCount();
    {
        HostStringObject name(argv[1]);
        HostStringObject reserved("");
        HostStringObject dir(argv[2]);
        HostWindowObject parent(frame);
        {
            WindowWatch watch(GetCurrentThreadId());
            result = creat.Call(name.Get(), reserved.Get(), dir.Get(), frame ? parent.Get() : nullptr);
            windowMs = watch.ShownAfter();
        }
        printf("result=%s\n", result ? "true" : "false");
        printf("dir=%s\n", dir.Text());
        if (windowMs >= 0) printf("window_ms=%ld\n", windowMs);
        printf("elapsed_ms=%lu\n", static_cast<unsigned long>(GetTickCount() - started));
        sound = CheckString("name", name) && sound;
        sound = CheckString("reserved", reserved) && sound;
        sound = CheckString("dir", dir) && sound;
    }
    sound = CheckCounts() && sound;
    if (frame) DestroyWindow(frame);
    if (!sound) return 3;
    return result ? 0 : 1;
}
