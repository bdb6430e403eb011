/*
 * Tells a code's level from its zero parts: 2.0.0 is a chapter, 2.3.0 a section, 2.3.1 a
 * sub-section.
 */
#include "ChapterCode.h"

#include <cstdlib>

namespace {
bool EndsWith(const CString& text, const char* ending) {
    CString tail(ending);
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}
}  // namespace

ChapterLevel CodeLevelBySuffix(const CString& code) {
    if (EndsWith(code, ".0.0")) return kChapterLevel;
    if (EndsWith(code, ".0")) return kSectionLevel;
    return kSubSectionLevel;
}

ChapterLevel CodeLevelByContent(const CString& code) {
    // Must precede the ".0" test, which a chapter code would pass as well.
    if (code.Find(".0.0") >= 0) return kChapterLevel;
    if (code.Find(".0") >= 0) return kSectionLevel;
    return kSubSectionLevel;
}

int LeadingNumber(const char* text) { return atoi(text); }
