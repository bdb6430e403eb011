// Pilots the demo from a second process: waits for the quota library window,
// opens the chapter tree down to its first chapter without sub-chapters and
// selects it (which shows that chapter's quota items), finds the third item
// holding "挖" with the find field, prints "ready", and
// closes the window once the file named on the command line exists (the
// screenshot has been taken) or after a minute.
//
//   demo-pilot.exe DONE_FILE
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

namespace {
const int kTreeId = 3000;
const int kFindTextId = 3030;
const DWORD kWaitMs = 60000;

DWORD Since(DWORD start) { return GetTickCount() - start; }

HWND FindQuotaWindow() {
    HWND window = FindWindowA("#32770", "定额库");
    return window && IsWindowVisible(window) ? window : nullptr;
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

// Expands the first chapter down to its first leaf and selects that leaf.
bool SelectFirstLeaf(HWND tree) {
    HTREEITEM item = Next(tree, nullptr, TVGN_ROOT);
    if (!item) return false;
    for (HTREEITEM child; (child = Next(tree, item, TVGN_CHILD)) != nullptr; item = child)
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    const char* doneFile = argc > 1 ? argv[1] : nullptr;
    DWORD start = GetTickCount();
    HWND window = nullptr;
    while (!(window = FindQuotaWindow())) {
        if (Since(start) > kWaitMs) {
            fprintf(stderr, "pilot: no quota library window after %lu ms\n", kWaitMs);
            return 1;
        }
        Sleep(10);
    }
    printf("pilot: window found after %lu ms\n", Since(start));
    HWND tree = GetDlgItem(window, kTreeId);
    bool selected = SelectFirstLeaf(tree);
    printf("pilot: %s\n", selected ? "selected the first chapter without sub-chapters" : "the tree is empty");
    // F3 finds the next match wherever the focus is in the window.
    SendMessageW(GetDlgItem(window, kFindTextId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"挖"));
    for (int i = 0; i < 3; ++i) {
        PostMessageA(tree, WM_KEYDOWN, VK_F3, 1);
        PostMessageA(tree, WM_KEYUP, VK_F3, static_cast<LPARAM>(0xC0000001u));
    }
    SetForegroundWindow(window);
    SetFocus(tree);
    Sleep(500);  // let the window repaint
    printf("ready\n");
    fflush(stdout);

    DWORD asked = GetTickCount();
    while (doneFile && GetFileAttributesA(doneFile) == INVALID_FILE_ATTRIBUTES && Since(asked) < kWaitMs) Sleep(50);
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD closing = GetTickCount();
    while (IsWindow(window) && Since(closing) < 10000) Sleep(20);
    printf("pilot: window %s\n", IsWindow(window) ? "still open" : "closed");
    return IsWindow(window) ? 1 : 0;
}
