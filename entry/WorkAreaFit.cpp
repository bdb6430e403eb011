/*
 * Brings a window wholly inside its monitor's work area, treating the horizontal and vertical
 * spans separately by the same rule. The calculation is free of window calls; only the applying
 * step reads and moves the real window.
 */
#include "WorkAreaFit.h"

namespace {
// The span [start, start + length) shrunk to [low, high) and moved into it.
void FitSpan(LONG& start, LONG& end, LONG low, LONG high) {
    // Shrinking comes first, so that both edges can then fit. In 0 to 1280, a span of 900 to 1700
    // keeps its length of 800 and moves to 480 to 1280.
    LONG length = end - start;
    if (length > high - low) length = high - low;
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    end = start + length;
}
}  // namespace

RECT CWorkAreaFit::Fitted(const RECT& window, const RECT& work) {
    RECT fitted = window;
    FitSpan(fitted.left, fitted.right, work.left, work.right);
    FitSpan(fitted.top, fitted.bottom, work.top, work.bottom);
    return fitted;
}

void CWorkAreaFit::Apply(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    // Without monitor data the window stays where it is.
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    RECT outer = {};
    ::GetWindowRect(window, &outer);
    RECT fitted = Fitted(outer, monitor.rcWork);
    if (::EqualRect(&fitted, &outer)) return;
    ::SetWindowPos(window, nullptr, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}
