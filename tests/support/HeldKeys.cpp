/*
 * Holds modifiers for a key by putting state messages around it. Press posts four messages in
 * order: set the modifiers, key down, key up, clear the modifiers. The hook applies each state as
 * the UI thread removes its message. The object owns the hook, so it must live until the posted
 * messages have been taken.
 */
#include "HeldKeys.h"

#include <stdexcept>

namespace robot {
namespace {
UINT StateMessage() {
    static const UINT message = ::RegisterWindowMessageA("QuarnvaleTestHeldModifiers");
    return message;
}

void SetModifiers(UINT modifiers) {
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit marks a key as down. The state was read first, so keys not set here keep
    // theirs.
    auto set = [&](int vk, bool down) { state[vk] = static_cast<BYTE>(down ? 0x80 : 0); };
    for (int vk : {VK_CONTROL, VK_LCONTROL}) set(vk, modifiers & HeldKeys::Ctrl);
    for (int vk : {VK_SHIFT, VK_LSHIFT}) set(vk, modifiers & HeldKeys::Shift);
    for (int vk : {VK_MENU, VK_LMENU}) set(vk, modifiers & HeldKeys::Alt);
    ::SetKeyboardState(state);
}

// Runs on the UI thread as it takes each message; the state message itself
// goes no further than here.
LRESULT CALLBACK OnMessageTaken(int code, WPARAM removal, LPARAM lParam) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    // Only on removal, since a message merely peeked at will come by again.
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == StateMessage()) {
        SetModifiers(static_cast<UINT>(msg->wParam));
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}
}  // namespace

HeldKeys::HeldKeys(DWORD uiThread)
    : m_uiThread(uiThread), m_hook(::SetWindowsHookExA(WH_GETMESSAGE, &OnMessageTaken, nullptr, uiThread)) {
    if (!m_hook) throw std::runtime_error("no message hook on the UI thread");
}

HeldKeys::~HeldKeys() { ::UnhookWindowsHookEx(m_hook); }

void HeldKeys::Press(HWND target, UINT vk, UINT modifiers) const {
    bool system = (modifiers & Alt) || vk == VK_F10;
    // Bit 29 tells the window that Alt is down.
    LPARAM context = (modifiers & Alt) ? 0x20000000 : 0;
    ::PostThreadMessageA(m_uiThread, StateMessage(), modifiers, 0);
    ::PostMessageA(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, context | 1);
    ::PostMessageA(target, system ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<LPARAM>(context | 0xC0000001u));
    ::PostThreadMessageA(m_uiThread, StateMessage(), 0, 0);
}

}  // namespace robot
