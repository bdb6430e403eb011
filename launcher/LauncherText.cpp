#include "LauncherText.h"

#include "../framework/App.h"
#include "resource.h"

std::wstring LauncherText(UINT id, std::initializer_list<std::wstring> arguments) {
    const wchar_t* stored = nullptr;
    // With a zero length LoadStringW hands back a pointer into the resource itself.
    int length = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<wchar_t*>(&stored), 0);
    std::wstring text = length > 0 && stored ? std::wstring(stored, static_cast<size_t>(length)) : std::wstring();
    // One pass from left to right: an argument's own text is never read as a
    // place holder, so a path holding "{2}" stays as it is.
    std::wstring result;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'{' && at + 2 < text.size() && text[at + 2] == L'}' && text[at + 1] >= L'1' && text[at + 1] <= L'9') {
            size_t index = static_cast<size_t>(text[at + 1] - L'1');
            if (index < arguments.size()) result += *(arguments.begin() + index);
            at += 2;
            continue;
        }
        result += text[at];
    }
    return result;
}

int AskUser(HWND owner, const std::wstring& text, UINT type) {
    return ::MessageBoxW(owner, text.c_str(), LauncherText(IDS_CAPTION).c_str(), type);
}
