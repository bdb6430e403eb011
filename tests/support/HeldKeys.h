#pragma once
// Keys pressed with Ctrl, Shift or Alt held, as the window's own thread sees
// them: GetKeyState there answers from that thread's keyboard state, which a
// posted key does not change. A message hook on the UI thread sets that state
// just before the thread takes the key, and clears it just after, so the
// modifiers are held exactly for that key, whichever loop takes it. The
// state goes as thread messages, so it is cleared even when the key closes
// its window.
#include <windows.h>

namespace robot {

class HeldKeys {
public:
    enum Modifier : UINT { Ctrl = 1, Shift = 2, Alt = 4 };

    explicit HeldKeys(DWORD uiThread);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    // Posts the key's down and up to `target` with the modifiers held. With
    // Alt, and for F10, they are system keys, as the keyboard sends them.
    void Press(HWND target, UINT vk, UINT modifiers) const;

private:
    DWORD m_uiThread;
    HHOOK m_hook;
};

}  // namespace robot
