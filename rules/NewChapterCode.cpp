/*
 * Builds the code of a new chapter, section or sub-section from the highest number in use among
 * matching codes, plus one. Gaps are not filled: with 1.0.0 and 4.0.0 in use, the next chapter is
 * 5.0.0.
 */
#include "NewChapterCode.h"

#include "ChapterCode.h"

namespace {
// The highest last number among the codes whose first two numbers satisfy `matches`.
template <class Matches>
long long HighestLastNumber(const std::vector<CString>& codes, int lastPlace, Matches matches) {
    // Stays 0 when no code matches, so the first number given out is 1.
    long long highest = 0;
    for (const CString& code : codes) {
        long long numbers[3];
        if (ParseChapterCode(code, numbers) && matches(numbers) && numbers[lastPlace] > highest)
            highest = numbers[lastPlace];
    }
    return highest;
}
}  // namespace

CString NewChapterCode(const std::vector<CString>& codesInUse) {
    long long highest = HighestLastNumber(codesInUse, 0, [](const long long* n) { return n[1] == 0 && n[2] == 0; });
    CString code;
    code.Format("%lld.0.0", highest + 1);
    return code;
}

CString NewSectionCode(long long chapter, const std::vector<CString>& codesInUse) {
    // Sub-sections do not count: 2.1.0, 2.3.0 and 2.7.4 give 2.4.0.
    long long highest = HighestLastNumber(codesInUse, 1, [&](const long long* n) { return n[0] == chapter && n[2] == 0; });
    CString code;
    code.Format("%lld.%lld.0", chapter, highest + 1);
    return code;
}

CString NewSubSectionCode(long long chapter, long long section, const std::vector<CString>& codesInUse) {
    // The section's own code matches too, but its last number 0 does not raise the highest.
    long long highest =
        HighestLastNumber(codesInUse, 2, [&](const long long* n) { return n[0] == chapter && n[1] == section; });
    CString code;
    code.Format("%lld.%lld.%lld", chapter, section, highest + 1);
    return code;
}

long long ChapterNumberOf(const CString& code) { return LeadingNumber(code); }

long long SectionNumberOf(const CString& code) {
    // A code without a full stop has section number 0.
    int stop = code.Find('.');
    return stop < 0 ? 0 : LeadingNumber(code.GetString() + stop + 1);
}
