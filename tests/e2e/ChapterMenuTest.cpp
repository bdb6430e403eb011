// The tree's context menu: only on an item, which it selects first; no
// sub-chapter under a sub-section.
#include <gtest/gtest.h>

#include <cstring>

#include "ChapterSteps.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

// One library serves the three cases, one for each level of the tree. The robot only collects what
// it sees, and the comparisons run after the window has closed.
TEST(ChapterMenu, OffersSubChaptersExceptUnderSubSections) {
    struct Case {
        std::vector<CString> item;
        bool subChapterGreyed;
    };
    const Case cases[] = {{{"第1章"}, false}, {{"第1章", "第1.2节"}, false}, {{"第1章", "第1.2节", "第1.2.3目"}, true}};
    Library library({{"1.0.0", "第1章"}, {"1.2.0", "第1.2节"}, {"1.2.3", "第1.2.3目"}, {"2.0.0", "第2章"}});
    std::vector<std::vector<bool>> greyed;
    std::vector<CString> selected;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        for (const Case& c : cases) {
            // Selecting 第2章 first puts the selection away from the item under test, so each round
            // shows that the right-click itself moved it.
            r.SelectTreeItem(tree, steps::Item(tree, {"第2章"}));
            r.RightClick(tree, steps::Item(tree, c.item));
            HWND popup = r.WaitPopupMenu();
            selected.push_back(steps::SelectedLabel(tree));  // selected before the menu opens
            HMENU menu = Robot::MenuOf(popup);
            // The second entry is the sub-chapter command, the only one whose state depends on the
            // item's level.
            greyed.push_back({Robot::IsGrayed(menu, 3023), Robot::IsGrayed(menu, 3025), Robot::IsGrayed(menu, 3024),
                              Robot::IsGrayed(menu, 3011)});
            // The menu has to be gone before the next round selects and right-clicks again.
            r.DismissMenu(popup);
        }
    });
    EXPECT_EQ(error, "");
    // The loop below indexes the cases and the labels by this size, so a robot that stopped early
    // must end the test here.
    ASSERT_EQ(greyed.size(), 3u);
    for (size_t i = 0; i < greyed.size(); ++i) {
        EXPECT_EQ(greyed[i], (std::vector<bool>{false, cases[i].subChapterGreyed, false, false})) << i;
        EXPECT_STREQ(selected[i], cases[i].item.back());
    }
}

TEST(ChapterMenu, NoMenuOffAnItem) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "第2章"}});
    // These start at the failing values, so steps that never ran cannot pass as a menu that did
    // not open.
    bool menuBelowItems = true, menuOnButton = true;
    CString selectedAfter;
    bool foundButton = false;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        HTREEITEM second = steps::Item(tree, {"第2章"});
        r.SelectTreeItem(tree, second);
        RECT client;
        ::GetClientRect(tree, &client);
        // The point lies five pixels above the lower edge of the tree, away from the few items at
        // its top.
        r.RightClickAt(tree, POINT{client.right / 2, client.bottom - 5});
        menuBelowItems = !r.NoOtherDialog(::GetParent(tree));
        // The expand button of 第1章: left of its label, where the hit test says so.
        HTREEITEM first = steps::Item(tree, {"第1章"});
        RECT label = {};
        // The message reads the item handle from the first bytes of the rectangle and then
        // overwrites them with the result. The TRUE passed with it asks for the label's text
        // alone, not the whole row.
        memcpy(&label, &first, sizeof first);  // TVM_GETITEMRECT takes the item in the rectangle
        ::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
        int y = (label.top + label.bottom) / 2;
        // The scan walks right from the tree's edge at the label's middle height and ends at the
        // first button hit, so there is a single right-click.
        for (int x = 0; x < label.left && !foundButton; ++x) {
            TVHITTESTINFO hit = {{x, y}, 0, nullptr};
            ::SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            // Indentation and lines also lie left of the label, so the item alone is not enough
            // and the button flag has to be set too.
            if (hit.hItem == first && (hit.flags & TVHT_ONITEMBUTTON)) {
                foundButton = true;
                r.RightClickAt(tree, POINT{x, y});
            }
        }
        menuOnButton = !r.NoOtherDialog(::GetParent(tree));
        selectedAfter = steps::SelectedLabel(tree);
    });
    EXPECT_EQ(error, "");
    EXPECT_FALSE(menuBelowItems);
    // Without this check, a scan that found no button would leave the next expectation proving
    // nothing.
    EXPECT_TRUE(foundButton);
    EXPECT_FALSE(menuOnButton);
    EXPECT_STREQ(selectedAfter, "第2章");
}
