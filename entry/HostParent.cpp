#include "HostParent.h"

namespace {
// The host's window object keeps its handle right after the members of its
// command-target base: the eighth pointer-sized member on 32-bit Windows. The
// members in front of it are tried as well, so that a library that lays its
// objects out a little differently still works; a value counts only when it
// is a live window of this thread.
constexpr int kHandleSlot = 7;
constexpr int kSlotsTried = 8;

bool IsOwnThreadWindow(HWND window) {
    return window && ::IsWindow(window) && ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId();
}
}  // namespace

HWND HostParentWindow(const void* hostWindow) {
    if (!hostWindow) return nullptr;
    const HWND* slots = static_cast<const HWND*>(hostWindow);
    if (IsOwnThreadWindow(slots[kHandleSlot])) return slots[kHandleSlot];
    for (int i = 0; i < kSlotsTried; ++i)
        if (i != kHandleSlot && IsOwnThreadWindow(slots[i])) return slots[i];
    return ::GetActiveWindow();
}
