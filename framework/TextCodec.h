#pragma once
// Conversions between UTF-16, UTF-8 and GBK (code page 936, the text the
// window shows and stores), whatever the system's ANSI code page is.
#include <string>

#include "../framework/Utf8.h"

// Characters GBK cannot hold become '?'.
std::string GbkFromWide(const std::wstring& wide);
bool FitsGbk(const std::wstring& wide);
std::wstring WideFromGbk(const std::string& gbk);
