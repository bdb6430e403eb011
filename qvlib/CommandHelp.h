#pragma once
// What qvlib.exe says about itself: the list of commands, each command's own
// help with an example, and its version.
#include <string>

extern const wchar_t kQvlibVersion[];

std::wstring GeneralHelp();
// The help of one command; false for a name that is no command.
bool CommandHelp(const std::wstring& command, std::wstring& text);
