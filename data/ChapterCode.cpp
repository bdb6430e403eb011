/*
 * Sorts chapter codes into three levels by plain text tests, trying .0.0 first because such a code
 * also matches .0.
 */
#include "ChapterCode.h"

#include <cstdlib>
#include <cstring>

namespace {
// Compared in place: loading the tree asks this of every row.
bool EndsWith(const CString& text, const char* ending) {
    size_t length = static_cast<size_t>(text.GetLength()), endingLength = strlen(ending);
    return length >= endingLength && memcmp(text.GetString() + length - endingLength, ending, endingLength) == 0;
}
}  // namespace

ChapterLevel CodeLevelBySuffix(const CString& code) {
    if (EndsWith(code, ".0.0")) return kChapterLevel;
    if (EndsWith(code, ".0")) return kSectionLevel;
    return kSubSectionLevel;
}

// Gives 1.0.3 a section, as .0 stands inside it, where the suffix test gives a sub-section.
ChapterLevel CodeLevelByContent(const CString& code) {
    if (code.Find(".0.0") >= 0) return kChapterLevel;
    if (code.Find(".0") >= 0) return kSectionLevel;
    return kSubSectionLevel;
}

int LeadingNumber(const char* text) { return atoi(text); }
