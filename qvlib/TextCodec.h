#pragma once
// Conversions between UTF-16, UTF-8 and GBK (code page 936, the text the
// window shows and stores), whatever the system's ANSI code page is.
#include <string>

std::string Utf8FromWide(const std::wstring& wide);
// Invalid UTF-8 gives false.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide);
std::wstring WideFromUtf8(const std::string& utf8);
// Characters GBK cannot hold become '?'.
std::string GbkFromWide(const std::wstring& wide);
bool FitsGbk(const std::wstring& wide);
std::wstring WideFromGbk(const std::string& gbk);
