/*
 * Reads chapter codes in two ways: the level comes from the ending or content of the text alone,
 * while the numbers come from a strict parse shared by the narrow and wide forms.
 * IsAwayFromChapter joins both to judge whether a row stands under its own chapter or section.
 */
#include "ChapterCode.h"

#include <cstdlib>
#include <cstring>

namespace {
// Compared in place: loading the tree asks this of every row.
template <class Char>
bool EndsWith(const Char* text, size_t length, const char* ending) {
    size_t endingLength = strlen(ending);
    if (length < endingLength) return false;
    const Char* tail = text + length - endingLength;
    for (size_t i = 0; i < endingLength; ++i)
        if (tail[i] != static_cast<Char>(ending[i])) return false;
    return true;
}

template <class Char>
ChapterLevel LevelBySuffix(const Char* code, size_t length) {
    // Tested first because such a code also ends in ".0". So 3.0.0 is a chapter, 3.2.0 a section,
    // and 3.2.10 a sub-section.
    if (EndsWith(code, length, ".0.0")) return kChapterLevel;
    if (EndsWith(code, length, ".0")) return kSectionLevel;
    return kSubSectionLevel;
}

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// N.M.K in decimal digits, each number within what this system writes;
// `plain` also refuses leading zeros.
template <class Char>
bool ParseNumbers(const Char* p, long long numbers[3], bool plain) {
    for (int place = 0; place < 3; ++place) {
        if (place > 0 && *p++ != '.') return false;
        if (!IsDigit(static_cast<wchar_t>(*p))) return false;
        // A lone 0 passes, 01 does not.
        if (plain && *p == '0' && IsDigit(static_cast<wchar_t>(p[1]))) return false;
        long long value = 0;
        for (; IsDigit(static_cast<wchar_t>(*p)); ++p) {
            value = value * 10 + (*p - '0');
            // Tested after every digit, so the value cannot overflow however long the digits run.
            if (value > 0x7fffffffLL) return false;  // not a number this system writes
        }
        numbers[place] = value;
    }
    return *p == 0;
}
}  // namespace

ChapterLevel CodeLevelBySuffix(const CString& code) {
    return LevelBySuffix(code.GetString(), static_cast<size_t>(code.GetLength()));
}

ChapterLevel CodeLevelBySuffix(const std::wstring& code) { return LevelBySuffix(code.c_str(), code.size()); }

// Differs from the suffix rule on codes such as 1.0.05, a chapter here but a sub-section by its
// ending.
ChapterLevel CodeLevelByContent(const CString& code) {
    if (code.Find(".0.0") >= 0) return kChapterLevel;
    if (code.Find(".0") >= 0) return kSectionLevel;
    return kSubSectionLevel;
}

int LeadingNumber(const char* text) { return atoi(text); }

bool ParseChapterCode(const CString& code, long long numbers[3]) { return ParseNumbers(code.GetString(), numbers, false); }

bool ParseChapterCode(const std::wstring& code, long long numbers[3]) {
    // The parse stops at a NUL, so text behind an embedded one would otherwise go unnoticed.
    return code.find(L'\0') == std::wstring::npos && ParseNumbers(code.c_str(), numbers, false);
}

bool ParseWellFormedCode(const std::wstring& code, long long numbers[3]) {
    if (code.find(L'\0') != std::wstring::npos || !ParseNumbers(code.c_str(), numbers, true)) return false;
    // Accepts 3.0.0 and 3.2.0 but refuses 0.1.0 and 3.0.4.
    return numbers[0] >= 1 && !(numbers[1] == 0 && numbers[2] != 0);
}

bool HasSubChapterBehind(const CString& code, const CString& nextCode) {
    // Deeper levels have larger values. The numbers are not compared, so 4.1.0 right after 3.0.0
    // counts as well.
    return CodeLevelBySuffix(nextCode) > CodeLevelBySuffix(code);
}

bool IsAwayFromChapter(const std::wstring& code, const std::wstring* parentCode) {
    long long numbers[3];
    if (CodeLevelBySuffix(code) < kSectionLevel || !ParseWellFormedCode(code, numbers)) return false;
    if (!parentCode) return true;
    // A number the parse does not reach stays -1, which equals none of the row's own.
    long long parentNumbers[3] = {-1, -1, -1};
    ParseWellFormedCode(*parentCode, parentNumbers);
    // Under a chapter the first number is enough, under other rows the second must match too:
    // 3.2.1 is at home under 3.0.0 or 3.2.0, but away under 3.1.0.
    return !(parentNumbers[0] == numbers[0] && (CodeLevelBySuffix(*parentCode) == kChapterLevel || parentNumbers[1] == numbers[1]));
}
