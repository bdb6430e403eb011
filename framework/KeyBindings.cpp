/*
 * Combines the held Ctrl, Shift and Alt keys into KeyModifiers bits; Ctrl+Shift gives 1 | 2 = 3.
 */
#include "KeyBindings.h"

UINT HeldModifiers() {
    UINT held = kNoModifiers;
    if (::GetKeyState(VK_CONTROL) < 0) held |= kCtrl;
    if (::GetKeyState(VK_SHIFT) < 0) held |= kShift;
    if (::GetKeyState(VK_MENU) < 0) held |= kAlt;
    return held;
}
