#pragma once
// The quota library window opens inside the work area of its monitor: one
// larger than the work area (a large font, a small screen) is shrunk to it,
// and one reaching past an edge is moved in. The controls follow the new
// size through the window's layout.
#include <windows.h>

class CWorkAreaFit {
public:
    // Fits the window into the work area of the monitor nearest to it.
    static void Apply(HWND window);
    // Where a window at `window` goes in `work`: no larger than the work area
    // and moved in as little as will do.
    static RECT Fitted(const RECT& window, const RECT& work);
};
