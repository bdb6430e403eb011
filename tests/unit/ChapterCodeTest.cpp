// Chapter codes: levels, numbers, and the codes new chapters get.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../rules/NewChapterCode.h"
#include "../../rules/ChapterCode.h"

// Checks the rules on chapter code strings without any library file: reading a code's level,
// reading its numbers, parsing it strictly, and choosing the next free code. The level table gives
// each code two expected answers, because the two level functions agree on well-formed codes but
// not on every other string. The later tests pass lists of used codes and expect the next one.
TEST(ChapterCodeLevel, BySuffixAndByContent) {
    struct Case {
        const char* code;
        ChapterLevel bySuffix;
        ChapterLevel byContent;
    };
    const Case cases[] = {
        {"3.0.0", kChapterLevel, kChapterLevel},       {"3.2.0", kSectionLevel, kSectionLevel},
        {"3.2.5", kSubSectionLevel, kSubSectionLevel}, {"10.0.0", kChapterLevel, kChapterLevel},
        {"7.0", kSectionLevel, kSectionLevel},         // shorter than ".0.0"
        {"0", kSubSectionLevel, kSubSectionLevel},     // shorter than ".0"
        {"", kSubSectionLevel, kSubSectionLevel},
        {"1.0.05", kSubSectionLevel, kChapterLevel},   // the two rules differ off the format
        {"1.05.1", kSubSectionLevel, kSectionLevel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeLevelBySuffix(c.code), c.bySuffix) << c.code;
        EXPECT_EQ(CodeLevelByContent(c.code), c.byContent) << c.code;
    }
}

TEST(ChapterCodeNumbers, AreReadWithDecimalConversion) {
    EXPECT_EQ(ChapterNumberOf("12.0.0"), 12);
    EXPECT_EQ(ChapterNumberOf("3.9.0"), 3);
    EXPECT_EQ(SectionNumberOf("3.9.0"), 9);
    EXPECT_EQ(SectionNumberOf("3.10.2"), 10);
    // Zero is the answer both for a part that is not a number and for a part that is absent, so it
    // does not prove that the code holds a 0.
    EXPECT_EQ(ChapterNumberOf("x.1.0"), 0);
    EXPECT_EQ(SectionNumberOf("7"), 0);
}

TEST(ChapterCodeParse, AcceptsOnlyThreeRunsOfDigits) {
    long long n[3];
    ASSERT_TRUE(ParseChapterCode("3.10.2", n));
    EXPECT_EQ(n[0], 3);
    EXPECT_EQ(n[1], 10);
    EXPECT_EQ(n[2], 2);
    // The last code is three runs of digits and its first number would fit a long long, yet it is
    // refused, so form alone is not enough.
    for (const char* odd : {"7.0", "1.2.3.4", "a.0.0", "1..0", "1.0.0 ", "-1.0.0", "", "99999999999.0.0"})
        EXPECT_FALSE(ParseChapterCode(odd, n)) << odd;
}

TEST(NewChapterCode, IsOneAboveTheHighestOfItsForm) {
    std::vector<CString> used = {"1.0.0", "1.1.0", "2.0.0", "3.0.0", "3.1.0", "3.2.0", "3.2.1", "3.2.2", "3.3.0"};
    EXPECT_STREQ(NewChapterCode(used), "4.0.0");
    EXPECT_STREQ(NewSectionCode(3, used), "3.4.0");
    EXPECT_STREQ(NewSectionCode(1, used), "1.2.0");
    // Chapter 2 has no section yet, so numbering starts at 1.
    EXPECT_STREQ(NewSectionCode(2, used), "2.1.0");
    EXPECT_STREQ(NewSubSectionCode(3, 2, used), "3.2.3");
    EXPECT_STREQ(NewSubSectionCode(3, 3, used), "3.3.1");
    EXPECT_STREQ(NewChapterCode({}), "1.0.0");
}

TEST(NewChapterCode, CountsNumericallyAndSkipsOddCodes) {
    EXPECT_STREQ(NewSectionCode(3, {"3.0.0", "3.9.0", "3.2.0"}), "3.10.0");
    // Compared as text, 3.2.9 would be the highest and give 3.2.10, which is already in use.
    EXPECT_STREQ(NewSubSectionCode(3, 2, {"3.2.9", "3.2.10", "3.2.2"}), "3.2.11");
    // Only 12.0.0 and 9.0.0 have the chapter form: 20.1.0 is a section, and the others are not
    // three runs of digits. 12 + 1 gives 13.
    EXPECT_STREQ(NewChapterCode({"12.0.0", "9.0.0", "20.1.0", "x.0.0", "30.0", "40.0.0.0"}), "13.0.0");
    // Codes of other chapters or sections do not count.
    EXPECT_STREQ(NewSectionCode(1, {"1.1.0", "11.5.0", "2.7.0", "1.3.4"}), "1.2.0");
    // Only 1.1.1 lies in section 1.1; matching on the bare prefix "1.1" would also take in 1.11.7.
    EXPECT_STREQ(NewSubSectionCode(1, 1, {"1.1.1", "1.11.7", "11.1.9", "1.2.5"}), "1.1.2");
}
