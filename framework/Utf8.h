#pragma once
// Conversions between UTF-16 and UTF-8, for SQLite's file names, identifiers
// and the text files the tools read and write.
#include <string>

std::string Utf8FromWide(const std::wstring& wide);
// Invalid UTF-8 gives false.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide);
std::wstring WideFromUtf8(const std::string& utf8);
