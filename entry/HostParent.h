#pragma once
// The window a host passes as the parent of Creat: an object of the host's
// framework whose layout is the host library's, not ours. Only its window
// handle is needed.
#include <windows.h>

// The handle held by the host's window object, taken only when it names a
// window of the calling thread; otherwise the calling thread's active window.
// Null for a null object.
HWND HostParentWindow(const void* hostWindow);
