#pragma once
// Chapter codes: N.0.0 (chapter), N.M.0 (section), N.M.K (sub-section),
// plain decimal numbers joined by full stops.
#include "../framework/CString.h"

enum ChapterLevel { kChapterLevel = 1, kSectionLevel = 2, kSubSectionLevel = 3 };

// By the code's ending: ".0.0" is a chapter, ".0" a section, else a sub-section.
ChapterLevel CodeLevelBySuffix(const CString& code);
// By what the code contains: ".0.0" anywhere is a chapter, ".0" a section, else a sub-section.
ChapterLevel CodeLevelByContent(const CString& code);
// The leading decimal digits of the text as a number (no digits: 0).
int LeadingNumber(const char* text);
