/*
 * Builds the plain report list that the list-filling floors time, and drains the calling thread's
 * message queue for them. CreateFloorList makes a frame window, puts the list inside it, adds the
 * columns and pumps once, so that the messages caused by creation are handled before a caller
 * starts its clock. The caller gets the frame through the reference and ends with DestroyWindow on
 * it, which destroys the child list too.
 */
#include "FloorListWindow.h"

#include <commctrl.h>

namespace bench {
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND CreateFloorList(const wchar_t* frameClass, DWORD listStyle, HWND& frame) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = frameClass;
    // Registering the same name again in one process fails, and CreateWindowW then uses the class
    // left by the earlier call.
    RegisterClassW(&windowClass);
    frame = CreateWindowW(frameClass, L"floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 540, nullptr, nullptr,
                          windowClass.hInstance, nullptr);
    // About the size of the quota list in its window.
    HWND list = CreateWindowW(WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | listStyle, 10, 10, 450, 400, frame,
                              nullptr, windowClass.hInstance, nullptr);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const wchar_t* headers[] = {L"定额编号", L"定额名称", L"定额单位", L"计算单位"};
    const int widths[] = {60, 260, 60, 60};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = i < 2 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        column.cx = widths[i];
        column.pszText = const_cast<wchar_t*>(headers[i]);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    Pump();
    return list;
}
}  // namespace bench
