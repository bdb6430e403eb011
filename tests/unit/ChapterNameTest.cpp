// Which names the chapter name dialogs accept, and the order of tree labels.
#include <gtest/gtest.h>

#include "../../chapters/ChapterName.h"
#include "../../chapters/NaturalCompare.h"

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
        {"\t", true},
        {" 土方 ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUsableNewChapterName(c.name), c.usable) << "[" << c.name << "]";
}

TEST(ChapterName, RenameRefusesOnlyBlankNames) {
    EXPECT_TRUE(IsBlankChapterName(""));
    EXPECT_TRUE(IsBlankChapterName("   "));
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
        {"第二章", "第一章", -1},  // GBK bytes, unsigned
        {"b", "第", -1},
        {"x4294967296", "x0", 0},  // 32-bit wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(NaturalCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(NaturalCompare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}
