// The tree as the window shows a library when it opens.
#include <gtest/gtest.h>

#include "ChapterSteps.h"

using fixture::Chapter;
using fixture::Library;
using robot::Robot;

TEST(ChapterTreeLoad, PlacesRowsByStoredOrderAndSortsNaturally) {
    // 1.4.0 is stored after 2.0.0 and so goes under 第二章 in spite of its number. The sections of
    // 第一章 sort by name with 9 before 10, where plain text order would put 10 first, and 子目 moves
    // along with its section.
    Library library({{"1.0.0", "第一章"}, {"1.1.0", "10 节"}, {"1.1.1", "子目"}, {"1.2.0", "9 节"},
                     {"1.3.0", "9-1 节"}, {"2.0.0", "第二章"}, {"1.4.0", "放在第二章下"}});
    std::string outline;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        outline = Robot::TreeOutline(::GetDlgItem(window, ids::kTree));
        r.Close(window);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    // Chinese numerals count: 第一章 before 第二章, whatever their GBK bytes.
    EXPECT_EQ(outline, "第一章\n  9 节\n  9-1 节\n  10 节\n    子目\n第二章\n  放在第二章下\n");
}

// A book named with Chinese numerals, stored out of order, shows in reading
// order.
TEST(ChapterTreeLoad, ABookNamedWithChineseNumeralsShowsInReadingOrder) {
    // Chapters and sections are both out of order here, and the sections 二, 十, 一 have to come out
    // as 1, 2, 10. 十二 counts as 12, so that chapter goes last, after 十 and 十一.
    Library library({{"12.0.0", "第十二章 装饰工程"}, {"2.0.0", "第二章 桩基工程"}, {"10.0.0", "第十章 屋面工程"},
                     {"1.0.0", "第一章 土石方工程"}, {"1.2.0", "二、石方"}, {"1.10.0", "十、回填"},
                     {"1.1.0", "一、土方"}, {"3.0.0", "第三章 砌筑工程"}, {"11.0.0", "第十一章 防腐工程"}});
    std::string outline;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        outline = Robot::TreeOutline(::GetDlgItem(window, ids::kTree), true);
        r.Close(window);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    // Chapters 10 to 12 follow 3 directly: the order comes from the numerals in the names, and
    // gaps between them do not matter.
    EXPECT_EQ(outline,
              "第一章 土石方工程\n  一、土方\n  二、石方\n  十、回填\n第二章 桩基工程\n第三章 砌筑工程\n"
              "第十章 屋面工程\n第十一章 防腐工程\n第十二章 装饰工程\n");
}

// Libraries that this module did not write: placement follows the stored
// order and the code's ending only.
TEST(ChapterTreeLoad, PlacementOfOddLibraries) {
    // The rows are given in stored order, which decides the parent; the outline shows the siblings
    // after sorting.
    struct Case {
        const char* what;
        std::vector<Chapter> rows;
        const char* outline;
    };
    // A code ending in .0.0 makes a chapter, one ending only in .0 a section, and anything else a
    // sub-section. So 7.0 becomes a section under c1, and 0, which has no dot, a sub-section under
    // that. An item without a possible parent moves to the top level and is sorted there with the
    // chapters, which is why c6 comes before s51.
    const Case cases[] = {
        {"a section belongs to the chapter stored before it, whatever its numbers",
         {{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"1.1.1", "k111"}, {"2.0.0", "c2"}, {"1.2.0", "s12"}},
         "c1\n  s11\n    k111\nc2\n  s12\n"},
        {"a sub-section without its section hangs on the chapter", {{"4.0.0", "c4"}, {"4.1.1", "k411"}}, "c4\n  k411\n"},
        {"a section before any chapter is a top-level item with its sub-sections",
         {{"5.1.0", "s51"}, {"5.1.1", "k511"}, {"6.0.0", "c6"}, {"6.1.0", "s61"}},
         "c6\n  s61\ns51\n  k511\n"},
        {"a sub-section before any row of a higher level is a top-level item", {{"3.1.1", "k311"}, {"3.0.0", "c3"}},
         "c3\nk311\n"},
        {"a short code is judged by its ending", {{"1.0.0", "c1"}, {"7.0", "short"}, {"0", "tiny"}},
         "c1\n  short\n    tiny\n"},
        {"a missing name is an empty label, first among its siblings", {{"1.0.0", "c1"}, {"1.2.0", "b"}, {"1.1.0", nullptr}},
         "c1\n  \n  b\n"},
        {"a row without a code is skipped", {{"1.0.0", "c1"}, {nullptr, "lost"}, {"1.1.0", "s11"}}, "c1\n  s11\n"},
        {"an empty table", {}, ""},
        {"names sort by NaturalCompare", {{"1.0.0", "c"}, {"1.1.0", "A-1"}, {"1.2.0", "A1"}, {"1.3.0", "A10"}, {"1.4.0", "A9"}},
         "c\n  A1\n  A9\n  A10\n  A-1\n"},
    };
    for (const Case& c : cases) {
        Library library;
        library.AddChapters(c.rows);
        // When the robot fails, the outline comes back as its error text, so the comparison fails
        // with the reason in it. The case's description is added because the loop runs many
        // libraries.
        EXPECT_EQ(chapter_steps::ReloadedOutline(library), c.outline) << c.what;
    }
}

// Data values are indices in load order, whatever order the sort shows, and
// each one leads to the code of the row that made the item.
TEST(ChapterTreeLoad, ItemDataValuesFollowLoadOrder) {
    // The row without a code takes no index: b is 0, z is 1, the a of 2.1.0 is 2 and the a of
    // 1.0.0 is 3. Both sections follow 2.0.0 and so belong to b.
    Library library({{"2.0.0", "b"}, {nullptr, "skipped"}, {"2.2.0", "z"}, {"2.1.0", "a"}, {"1.0.0", "a"}});
    std::vector<std::pair<std::string, LPARAM>> shown;
    std::string error = chapter_steps::WithTree(library, [&](Robot&, HWND tree) {
        // Walks the top level and one level below it, which is as deep as this library goes. Two
        // spaces mark a child, so the two items named a stay distinct.
        for (HTREEITEM top = Robot::Root(tree); top; top = Robot::TreeNext(tree, top, TVGN_NEXT)) {
            shown.push_back({Robot::TreeText(tree, top).GetString(), Robot::TreeData(tree, top)});
            for (HTREEITEM child = Robot::TreeNext(tree, top, TVGN_CHILD); child; child = Robot::TreeNext(tree, child, TVGN_NEXT))
                shown.push_back({std::string("  ") + Robot::TreeText(tree, child).GetString(), Robot::TreeData(tree, child)});
        }
    });
    EXPECT_EQ(error, "");
    // In shown order the values run 3, 0, 2, 1. Indices given out after sorting would run 0, 1, 2,
    // 3 instead.
    std::vector<std::pair<std::string, LPARAM>> expected = {{"a", 3}, {"b", 0}, {"  a", 2}, {"  z", 1}};
    EXPECT_EQ(shown, expected);
}
