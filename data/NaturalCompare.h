#pragma once
// Orders texts as people read them: runs of digits by their value, and runs
// of Chinese numerals (零〇一二三四五六七八九十百千两) by the number they write,
// so that 第二章 < 第十章 < 第十一章 and 第9章 < 第十章; the separators '-', '.'
// and '_' after anything else; every other character by its GBK code.
// Negative, zero or positive.
#include <string_view>

int NaturalCompare(const char* a, const char* b);
// The same order for UTF-16 texts, as if each were first turned into the
// ANSI code page (a character it lacks counts as '?'), without turning them:
// each character is looked up in a table of its GBK code made once.
int NaturalCompare(std::wstring_view a, std::wstring_view b);
