// A small host: loads Quarnvale.dll, calls CreatTool::Creat with the library
// name and base directory of its command line, prints the result and dir.
//
//   host.exe NAME DIR [--parent]
// With --parent the call gets a top-level window of the host as its parent.
// It also prints how long Creat took to show the quota library window
// (window_ms) and how long the whole call took (elapsed_ms).
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "../entry/CreatTool.h"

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

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: host NAME DIR [--parent]\n");
        return 2;
    }
    CString name(argv[1]);
    CString reserved;
    CString dir(argv[2]);
    HWND frame = nullptr;
    if (argc > 3 && strcmp(argv[3], "--parent") == 0)
        frame = CreateWindowExA(0, "STATIC", "Quarnvale host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    CWnd parent(frame);
    DWORD started = GetTickCount();
    bool result;
    long windowMs;
    {
        WindowWatch watch(GetCurrentThreadId());
        result = CreatTool::Creat(name, reserved, dir, frame ? &parent : nullptr);
        windowMs = watch.ShownAfter();
    }
    printf("result=%s\n", result ? "true" : "false");
    printf("dir=%s\n", dir.GetString());
    if (windowMs >= 0) printf("window_ms=%ld\n", windowMs);
    printf("elapsed_ms=%lu\n", static_cast<unsigned long>(GetTickCount() - started));
    if (frame) DestroyWindow(frame);
    return result ? 0 : 1;
}
