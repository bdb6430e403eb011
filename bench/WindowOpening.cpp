#include "WindowOpening.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "BenchTiming.h"
#include "CreatExport.h"
#include "HostStringObject.h"

namespace {
HHOOK g_hook = nullptr;
double g_shownAt = -1;

// The moment the quota library window is activated, as it is shown; then it
// is closed at once. A CBT hook runs only on such events, so it does not slow
// down the messages of loading.
LRESULT CALLBACK WatchShow(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_shownAt < 0 && !GetParent(window)) {
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 63);
        if (wcscmp(caption, L"定额库") == 0) {
            g_shownAt = NowMs();
            PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (caption[0]) {
            // A message box or a dialog in the way: told, and closed, so the run fails instead of waiting.
            wchar_t text[512] = {};
            GetDlgItemTextW(window, 0xFFFF, text, 511);
            char shown[2048] = {};
            WideCharToMultiByte(CP_UTF8, 0, (std::wstring(caption) + L": " + text).c_str(), -1, shown, sizeof shown - 1, nullptr, nullptr);
            fprintf(stderr, "a window came before the library window: %s\n", shown);
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

WindowOpening::WindowOpening() { g_hook = SetWindowsHookExA(WH_CBT, &WatchShow, nullptr, GetCurrentThreadId()); }

WindowOpening::~WindowOpening() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

double WindowOpening::Time(const CreatExport& module, const std::string& dir, const std::string& name) {
    HostStringObject hostName(name.c_str()), reserved(""), base(dir.c_str());
    g_shownAt = -1;
    double start = NowMs();
    if (!module.Call(hostName.Get(), reserved.Get(), base.Get(), nullptr)) return -1;
    return g_shownAt < 0 ? -1 : g_shownAt - start;
}
