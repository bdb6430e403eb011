// Pilots the launcher's part of the demo from a second process: waits for
// Quarnvale.exe's main window and its recent list, prints "ready", and closes
// the window (退出) once the file named on the command line exists (the
// screenshot has been taken) or after a minute.
//
//   demo-launcher-pilot.exe DONE_FILE
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

namespace {
const int kRecentListId = 1001;
const DWORD kWaitMs = 60000;

DWORD Since(DWORD start) { return GetTickCount() - start; }

HWND FindMainWindow() {
    HWND window = FindWindowA("#32770", "定额库维护");
    if (!window || !IsWindowVisible(window)) return nullptr;
    HWND list = GetDlgItem(window, kRecentListId);
    return list && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0 ? window : nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    const char* doneFile = argc > 1 ? argv[1] : nullptr;
    DWORD start = GetTickCount();
    HWND window = nullptr;
    while (!(window = FindMainWindow())) {
        if (Since(start) > kWaitMs) {
            fprintf(stderr, "launcher pilot: no main window with recent libraries after %lu ms\n", kWaitMs);
            return 1;
        }
        Sleep(10);
    }
    printf("launcher pilot: main window found after %lu ms\n", Since(start));
    SetForegroundWindow(window);
    Sleep(500);  // let the window repaint
    printf("ready\n");
    fflush(stdout);

    DWORD asked = GetTickCount();
    while (doneFile && GetFileAttributesA(doneFile) == INVALID_FILE_ATTRIBUTES && Since(asked) < kWaitMs) Sleep(50);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    DWORD closing = GetTickCount();
    while (IsWindow(window) && Since(closing) < 10000) Sleep(20);
    printf("launcher pilot: window %s\n", IsWindow(window) ? "still open" : "closed");
    return IsWindow(window) ? 1 : 0;
}
