// A small host: loads Quarnvale.dll, calls CreatTool::Creat with the library
// name and base directory of its command line, prints the result and dir.
//
//   host.exe NAME DIR [--parent]
// With --parent the call gets a top-level window of the host as its parent.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "../entry/CreatTool.h"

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
    bool result = CreatTool::Creat(name, reserved, dir, frame ? &parent : nullptr);
    printf("result=%s\n", result ? "true" : "false");
    printf("dir=%s\n", dir.GetString());
    printf("elapsed_ms=%lu\n", static_cast<unsigned long>(GetTickCount() - started));
    if (frame) DestroyWindow(frame);
    return result ? 0 : 1;
}
