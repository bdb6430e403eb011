#pragma once
// The program's texts, from its string table, and its message boxes.
#include <windows.h>

#include <initializer_list>
#include <string>

// The string `id`, with {1}, {2}, ... replaced by the arguments in order.
std::wstring LauncherText(UINT id, std::initializer_list<std::wstring> arguments = {});

// A message box captioned with the program's name; the button pressed.
int AskUser(HWND owner, const std::wstring& text, UINT type);
