#pragma once
// Chapter codes: N.0.0 (chapter), N.M.0 (section), N.M.K (sub-section),
// plain decimal numbers joined by full stops. The window, the library tool
// and the launcher all read codes by these rules.
#include <string>

#include "../framework/CString.h"

enum ChapterLevel { kChapterLevel = 1, kSectionLevel = 2, kSubSectionLevel = 3 };

// By the code's ending: ".0.0" is a chapter, ".0" a section, else a sub-section.
ChapterLevel CodeLevelBySuffix(const CString& code);
// The same rule on a code as stored (UTF-16).
ChapterLevel CodeLevelBySuffix(const std::wstring& code);
// By what the code contains: ".0.0" anywhere is a chapter, ".0" a section, else a sub-section.
ChapterLevel CodeLevelByContent(const CString& code);
// The leading decimal digits of the text as a number (no digits: 0).
int LeadingNumber(const char* text);

// The three numbers of a code written as N.M.K in decimal digits; false for
// any other text.
bool ParseChapterCode(const CString& code, long long numbers[3]);
bool ParseChapterCode(const std::wstring& code, long long numbers[3]);
// A code this system would write: N.M.K in plain decimal (no sign, no
// leading zeros), N at least 1, and no sub-section number without a section number.
bool ParseWellFormedCode(const std::wstring& code, long long numbers[3]);

// A deeper row right behind a chapter row stands under it; anything else
// after it is a sibling or belongs further up.
bool HasSubChapterBehind(const CString& code, const CString& nextCode);

// A section or sub-section with a well-formed code that the tree shows at the
// top level (no parent), or under a row whose numbers are not its own.
bool IsAwayFromChapter(const std::wstring& code, const std::wstring* parentCode);
