// Which names the chapter name dialogs accept, and the order of tree labels.
#include <gtest/gtest.h>

#include "../../rules/ChapterName.h"
#include "../../data/NaturalCompare.h"

TEST(ChapterName, NewNameMustBeTextOtherThanThePrompt) {
    struct Case {
        const char* name;
        bool usable;
    };
    const Case cases[] = {
        {"", false},
        {"   ", false},
        {"请输入章节名称", false},
        {"请输入章节名称x", true},
        {" 请输入章节名称", true},
        {"　　", true},  // full-width spaces are not ASCII spaces
        {"\t", false},
        {" \t\r\n", false},
        {" 土方 ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUsableNewChapterName(c.name), c.usable) << "[" << c.name << "]";
}

TEST(ChapterName, RenameRefusesOnlyBlankNames) {
    EXPECT_TRUE(IsBlankChapterName(""));
    EXPECT_TRUE(IsBlankChapterName("   "));
    EXPECT_TRUE(IsBlankChapterName("\t"));
    EXPECT_FALSE(IsBlankChapterName("请输入章节名称"));
    EXPECT_FALSE(IsBlankChapterName("　"));
    EXPECT_FALSE(IsBlankChapterName(" a "));
}

namespace {
int Sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

TEST(NaturalCompare, OrdersNumbersByValueAndSeparatorsLast) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"9 A", "10 A", -1},
        {"9 A", "9-1 A", -1},   // ' ' before a separator
        {"9-1 A", "10 A", -1},
        {"A1", "A-1", -1},      // a digit before a separator
        {"07", "7", 0},         // equal values, different runs
        {"7", "07x", -1},
        {"", "a", -1},          // a missing name sorts first
        {"ab", "abc", -1},
        {"abc", "abc", 0},
        {"a-b", "a.b", -1},     // two separators by their bytes
        {"a_b", "a.b", 1},
        {"b", "第", -1},         // GBK bytes, unsigned
        {"x4294967296", "x0", 0},  // 32-bit wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(NaturalCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(NaturalCompare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}

// Runs of Chinese numerals compare as the numbers they write, with each other
// and with digit runs; other Chinese characters keep their GBK order.
TEST(NaturalCompare, ReadsChineseNumeralsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"第一章", "第二章", -1},
        {"第二章", "第十章", -1},
        {"第十章", "第十一章", -1},
        {"第十一章", "第二十章", -1},
        {"第二十章", "第二十一章", -1},
        {"第九十九章", "第一百章", -1},
        {"第一百零五章", "第一百一十章", -1},
        {"一、土方", "二、石方", -1},
        {"二、", "十、", -1},
        {"第9章", "第十章", -1},
        {"第10章", "第十章", 0},
        {"第两章", "第二章", 0},
        {"第一〇五章", "第一百零五章", 0},  // digit by digit without units
        {"第三章", "第三节", 1},           // after the number, the characters by GBK
        {"甲", "乙", -1},                 // not numerals: GBK order as before
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(NaturalCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(NaturalCompare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}
