#pragma once
// Typing into a dialog's field as a user does, from the robot thread: the
// field gets the focus through the dialog (as Tab or a click gives it), and
// the characters arrive in UTF-16 the way a keyboard, the system's input
// queue or an input method delivers them, through the window's own message
// loop. Every wait is bounded and throws robot::RobotTimeout.
#include <windows.h>

#include <string>

#include "Robot.h"

namespace keyboard {

enum class Typing {
    PostedChars,  // WM_CHAR in UTF-16, posted to the focused edit
    SentInput,    // SendInput with KEYEVENTF_UNICODE: the thread's input queue
    InputMethod,  // WM_IME_CHAR, as an input method gives a composed character
};
const char* NameOf(Typing typing);

// Moves the focus to the dialog's control and selects its text, so that
// typing replaces it; returns the edit that has the focus (a combo box's own
// edit field for a combo box).
HWND FocusField(const robot::Robot& r, HWND dialog, int id);
// The window with the keyboard focus on the UI thread, or null.
HWND FocusedWindow(DWORD uiThread);

// Types the text into the focused edit and waits until the edit has handled
// every character. Characters outside the BMP arrive as their two
// surrogates, one message each, as keyboards and input methods send them.
void Type(const robot::Robot& r, HWND focused, const std::wstring& text, Typing typing);
// Focuses the field and types into it.
void TypeInto(const robot::Robot& r, HWND dialog, int id, const std::wstring& text, Typing typing);

// The text a control holds, in UTF-16.
std::wstring WideText(HWND control);
// The text of the edit a control types into (a combo box's edit field).
std::wstring FieldText(HWND dialog, int id);

}  // namespace keyboard
