#pragma once
// The list view the refill floors fill: a frame window with a report list
// of about the quota list's size and its four columns.
#include <windows.h>

namespace bench {
// Runs the messages waiting in the thread's queue.
void Pump();
// The list, in a new frame of the class `frameClass`; `listStyle` adds to
// the report style (LVS_OWNERDATA for a virtual list).
HWND CreateFloorList(const wchar_t* frameClass, DWORD listStyle, HWND& frame);
}  // namespace bench
