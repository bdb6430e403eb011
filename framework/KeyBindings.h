#pragma once
// Keys bound to commands in one table per window: a key with its modifiers
// names a command id, and the window runs the command as if it had been
// chosen. Keys not in the table go on to the dialog manager.
#include <windows.h>

#include <cstddef>

enum KeyModifiers : UINT { kNoModifiers = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

struct KeyBinding {
    UINT key;        // virtual-key code
    UINT modifiers;  // KeyModifiers, all of them held and no other
    UINT command;    // command id the key runs
};

// The modifiers held at the time of the message being handled.
UINT HeldModifiers();

// The command bound to a key-down message (WM_KEYDOWN, or WM_SYSKEYDOWN when
// Alt is held); 0 when the table binds none.
template <size_t N>
UINT BoundCommand(const KeyBinding (&table)[N], const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
    UINT held = HeldModifiers();
    for (const KeyBinding& binding : table)
        if (binding.key == msg.wParam && binding.modifiers == held) return binding.command;
    return 0;
}
