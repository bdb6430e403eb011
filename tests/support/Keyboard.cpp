#include "Keyboard.h"

#include <vector>

namespace keyboard {
namespace {
// How long a field may take to show what was typed; a field that shows
// something else by then is left as it is for the test to read.
const int kTypedWaitMs = 2000;
const int kPollMs = 5;

void PostEach(HWND focused, UINT message, const std::wstring& text) {
    for (wchar_t unit : text) ::PostMessageW(focused, message, static_cast<WPARAM>(unit), 1);
}

// Key-down and key-up of each UTF-16 unit; the system turns them into
// VK_PACKET key messages that TranslateMessage makes WM_CHAR of.
void SendEach(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t unit : text) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = unit;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(down);
        inputs.push_back(up);
    }
    if (!inputs.empty()) ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND TypingTarget(HWND control) {
    char name[32] = {};
    ::GetClassNameA(control, name, sizeof name - 1);
    if (lstrcmpiA(name, "ComboBox") != 0) return control;
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    return ::GetComboBoxInfo(control, &info) ? info.hwndItem : control;
}
}  // namespace

const char* NameOf(Typing typing) {
    switch (typing) {
    case Typing::PostedChars: return "WM_CHAR posted";
    case Typing::SentInput: return "SendInput KEYEVENTF_UNICODE";
    case Typing::InputMethod: return "WM_IME_CHAR";
    }
    return "?";
}

HWND FocusedWindow(DWORD uiThread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(uiThread, &info) ? info.hwndFocus : nullptr;
}

HWND FocusField(const robot::Robot& r, HWND dialog, int id) {
    HWND target = TypingTarget(::GetDlgItem(dialog, id));
    // As Tab does it: the dialog manager moves the focus and selects the text.
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, id)), TRUE);
    r.WaitUntil([&] { return FocusedWindow(r.UiThread()) == target; }, "the focus in the field");
    ::SendMessageW(target, EM_SETSEL, 0, -1);
    return target;
}

void Type(const robot::Robot& r, HWND focused, const std::wstring& text, Typing typing) {
    switch (typing) {
    case Typing::PostedChars: PostEach(focused, WM_CHAR, text); break;
    case Typing::SentInput: SendEach(text); break;
    case Typing::InputMethod: PostEach(focused, WM_IME_CHAR, text); break;
    }
    DWORD start = ::GetTickCount();
    while (WideText(focused) != text && static_cast<int>(::GetTickCount() - start) < kTypedWaitMs) ::Sleep(kPollMs);
    r.Sync();
}

void TypeInto(const robot::Robot& r, HWND dialog, int id, const std::wstring& text, Typing typing) {
    Type(r, FocusField(r, dialog, id), text, typing);
}

std::wstring WideText(HWND control) {
    int length = static_cast<int>(::SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = static_cast<int>(::SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0])));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

std::wstring FieldText(HWND dialog, int id) { return WideText(TypingTarget(::GetDlgItem(dialog, id))); }

}  // namespace keyboard
