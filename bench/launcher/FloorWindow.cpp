// The start-up floor: a GUI program that shows one dialog from a template
// with a list view and buttons, and waits to be closed. What any program
// with a window pays under Wine before it does anything of its own.
#include <windows.h>
#include <commctrl.h>

#include "floor.h"

namespace {
INT_PTR CALLBACK FloorProc(HWND window, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_FLOOR), nullptr, &FloorProc, 0));
}
