#pragma once
// Orders texts as people read them: runs of digits by their value, and runs
// of Chinese numerals (零〇一二三四五六七八九十百千两) by the number they write,
// so that 第二章 < 第十章 < 第十一章 and 第9章 < 第十章; the separators '-', '.'
// and '_' after anything else; every other character by its GBK code.
// Negative, zero or positive.
int NaturalCompare(const char* a, const char* b);
