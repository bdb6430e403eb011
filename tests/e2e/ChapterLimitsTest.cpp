// The ends of the chapter tree: an empty library, and chapter numbers at the
// top of the 32-bit range.
#include <gtest/gtest.h>

#include "ChapterSteps.h"

using fixture::Chapter;
using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

// A new library is empty: a right-click on the empty tree offers 增加章节
// alone, which stores chapter 1.0.0; the next chapter is 2.0.0.
TEST(ChapterLimits, AnEmptyLibraryGetsItsFirstChapterFromTheMenu) {
    // The library starts without rows, so a right-click anywhere in the tree is off an item. Both
    // chapters below have to come through the menu.
    Library library;
    std::vector<bool> greyed;
    std::string outline;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        RECT client;
        ::GetClientRect(tree, &client);
        r.RightClickAt(tree, POINT{client.right / 2, client.bottom / 2});
        HWND popup = r.WaitPopupMenu();
        HMENU menu = Robot::MenuOf(popup);
        // The order here is add chapter, add sub-chapter, rename, delete. The expected vector
        // further down follows it, so false stands only for adding a chapter.
        greyed = {Robot::IsGrayed(menu, 3023), Robot::IsGrayed(menu, 3025), Robot::IsGrayed(menu, 3024),
                  Robot::IsGrayed(menu, 3011)};
        r.ChooseMenuItem(popup, ids::kMenuAddChapter);
        steps::TypeName(r, "第一章 土石方工程");
        // The added chapter has to be in the tree before the next step, which looks it up by its
        // label and throws when it is missing.
        r.Sync();
        // Adding a chapter on an existing item makes a sibling of that item, so the second chapter
        // lands at the top level as 2.0.0.
        steps::Add(r, tree, {"第一章 土石方工程"}, ids::kMenuAddChapter, "第二章 桩基工程");
        outline = Robot::TreeOutline(tree);
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(greyed, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(outline, "第一章 土石方工程\n第二章 桩基工程\n");
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}

// A number past 2147483647 is refused with a message: never wrapped, never
// stored twice.
TEST(ChapterLimits, NumbersBeyondTheRangeAreRefused) {
    // The path in "on" runs from the top level down, and its last label is the item that gets the
    // right-click.
    struct Case {
        const char* what;
        std::vector<Chapter> rows;
        std::vector<CString> on;
        int command;
    };
    // Each case puts 2147483647 at one level of the code and asks for a sibling there, which would
    // need 2147483648, one more than a signed 32-bit number holds.
    const Case cases[] = {
        {"chapter", {{"1.0.0", "c1"}, {"2147483647.0.0", "末章"}}, {"c1"}, ids::kMenuAddChapter},
        {"section", {{"1.0.0", "c1"}, {"1.2147483647.0", "末节"}}, {"c1", "末节"}, ids::kMenuAddChapter},
        {"sub-section", {{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"1.1.2147483647", "末目"}}, {"c1", "s11", "末目"},
         ids::kMenuAddChapter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        library.AddChapters(c.rows);
        std::vector<std::string> before = library.ChapterCodes();
        std::string outlineBefore, outlineAfter;
        Robot::Message first, second;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            outlineBefore = Robot::TreeOutline(tree, true);
            // The same add is tried twice, so a first refusal that left a changed number or a
            // half-added item behind would show in the second attempt or in the outline.
            steps::Choose(r, tree, c.on, c.command);
            steps::TypeName(r, "新");
            // The refusal comes after the name dialog has closed, so a name has to be typed before
            // there is a message to answer.
            first = r.Answer();
            steps::Choose(r, tree, c.on, c.command);
            steps::TypeName(r, "新");
            second = r.Answer();
            outlineAfter = Robot::TreeOutline(tree, true);
        });
        EXPECT_EQ(error, "");
        EXPECT_STREQ(first.text, "章节编号已达上限（2147483647），不能再增加章节。");
        EXPECT_STREQ(first.caption, "提示");
        EXPECT_STREQ(second.text, first.text);
        EXPECT_EQ(outlineAfter, outlineBefore);
        EXPECT_EQ(library.ChapterCodes(), before);
    }
}
