// The keys and clicks people expect in the quota library window: Ctrl+A,
// Enter and a double-click on a row (修改), Insert (增加), the menu key and
// Shift+F10 (the tree's menu at the selected chapter), and the list showing
// its focused row when it takes the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/HeldKeys.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::HeldKeys;
using robot::Robot;
using namespace quota_steps;

namespace {
// All five items sit in the third-level chapter 1.1.1, so row i of the list is item 1-(i+1): row 1
// is 1-2 and row 3 is 1-4. 2.0.0 stays empty and serves as a top-level chapter for the menu test.
Library FiveRows() {
    return Library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"1.1.1", "第一小节"}, {"2.0.0", "第二章"}},
                   {{"1-1", "挖土方", "m3", "300", "1.1.1"},
                    {"1-2", "运土方", "t", "4", "1.1.1"},
                    {"1-3", "填土方", "kg", "5", "1.1.1"},
                    {"1-4", "夯土方", "m", "1", "1.1.1"},
                    {"1-5", "平土方", "m2", "2", "1.1.1"}});
}

// The path from the root of the tree down to 1.1.1, one label for each level, used both to select
// the chapter and to find its tree item.
const std::vector<CString> kSubSection = {"第一章", "第一节", "第一小节"};

// The editor's four fields joined, or "none" when no editor opened.
std::string EditorOpened(Robot& r, HWND main) {
    // The quiet case is settled first, because waiting for an editor that is not meant to open
    // would fail the robot's run. An editor that did open is read, cancelled and waited out, so
    // the library stays unchanged and the main window is ready for the next key.
    if (r.NoOtherDialog(main)) return "none";
    HWND editor = WaitEditor(r);
    std::string fields = Joined(Read(r, editor));
    r.Click(editor, IDCANCEL);
    r.WaitGone(editor);
    return fields;
}
}  // namespace

TEST(QuotaKeys, CtrlASelectsEveryRowWhereverTheFocusIs) {
    Library library = FiveRows();
    std::vector<int> plainA, fromList, fromTree;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        HeldKeys keys(r.UiThread());
        SelectChapter(r, main, kSubSection);
        // A single selected row makes the plain A visible: if it selected everything, the count
        // would go from 1 to 5.
        r.SelectListRows(main.list, {1});
        r.Focus(main.window, main.list);
        r.PressKey(main.list, 'A');  // without Ctrl: no select-all
        r.Sync();
        plainA = SelectedRows(main.list);
        keys.Press(main.list, 'A', HeldKeys::Ctrl);
        r.WaitUntil([&] { return SelectedRows(main.list).size() == 5; }, "every row selected");
        fromList = SelectedRows(main.list);
        // Cleared first, otherwise the five rows left from the first Ctrl+A would satisfy the next
        // wait at once.
        r.SelectListRows(main.list, {});
        r.Focus(main.window, main.tree);
        keys.Press(main.tree, 'A', HeldKeys::Ctrl);
        r.WaitUntil([&] { return SelectedRows(main.list).size() == 5; }, "every row selected");
        fromTree = SelectedRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(plainA.size(), 1u);
    EXPECT_EQ(fromList, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fromTree, fromList);
}

// In a dialog Enter normally presses the default button, so the test also watches that the key
// does not close the window.
TEST(QuotaKeys, EnterAndADoubleClickOnARowOpenModifyAndTheWindowStaysOpen) {
    Library library = FiveRows();
    std::string byEnter, enterInTree, byDoubleClick, besideTheRows, modified;
    bool stillOpen = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, kSubSection);
        r.SelectListRows(main.list, {1});
        r.Focus(main.window, main.list);
        r.PressKey(main.list, VK_RETURN);
        byEnter = EditorOpened(r, main.window);
        r.Focus(main.window, main.tree);
        // Row 1 is still selected in the list, yet Enter must open nothing while the tree has the
        // focus; unlike Delete, Insert and Ctrl+A this key belongs to the list.
        r.PressKey(main.tree, VK_RETURN);
        enterInTree = EditorOpened(r, main.window);
        // Another row than the one used for Enter, so that 1-4 in the editor can come only from
        // this double-click.
        r.SelectListRows(main.list, {3});
        r.DoubleClickListRow(main.list, 3);
        byDoubleClick = EditorOpened(r, main.window);
        RECT client = {};
        ::GetClientRect(main.list, &client);
        // Five rows do not fill the list, so a point 3 pixels above its lower edge hits none of
        // them.
        r.DoubleClickListAt(main.list, POINT{10, client.bottom - 3});  // below the last row
        besideTheRows = EditorOpened(r, main.window);
        // Enter in the editor stores the change; the window stays.
        r.SelectListRows(main.list, {0});
        r.Focus(main.window, main.list);
        r.PressKey(main.list, VK_RETURN);
        HWND editor = WaitEditor(r);
        r.SetItemText(editor, ids::kName, "挖土方（改）");
        ConfirmAccepted(r, editor);
        // Row 0, column 1 is the name of 1-1.
        modified = std::string(Robot::ListText(main.list, 0, 1));
        stillOpen = ::IsWindow(main.window) && ::IsWindowVisible(main.window);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(byEnter, "1-2|运土方|t|t");
    EXPECT_EQ(enterInTree, "none");
    EXPECT_EQ(byDoubleClick, "1-4|夯土方|m|m");
    EXPECT_EQ(besideTheRows, "none");
    EXPECT_EQ(modified, "挖土方（改）");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-1' AND fxname = '挖土方（改）'"), 1);
}

TEST(QuotaKeys, InsertOpensAddFromTheListAndFromTheTree) {
    Library library = FiveRows();
    std::string fromList, fromTree, list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, kSubSection);
        // A selected row must not leak into the new item: Insert opens four empty fields, whereas
        // copying would bring the texts of 1-3.
        r.SelectListRows(main.list, {2});
        r.Focus(main.window, main.list);
        r.PressKey(main.list, VK_INSERT);
        fromList = EditorOpened(r, main.window);
        r.Focus(main.window, main.tree);
        r.PressKey(main.tree, VK_INSERT);
        // This time the editor is not cancelled but carried through, which proves that Insert
        // pressed in the tree adds to the selected chapter 1.1.1.
        HWND editor = WaitEditor(r);
        fromTree = Joined(Read(r, editor));
        Fill(r, editor, {"1-2a", "新项", "个", "m"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(fromList, "|||");
    EXPECT_EQ(fromTree, "|||");
    // The new item stands by its number, between 1-2 and 1-3, and not at the end or at the
    // selected row.
    EXPECT_EQ(list, "1-1|挖土方|m3|100m3\n1-2|运土方|t|t\n1-2a|新项|个|m\n1-3|填土方|kg|kg\n1-4|夯土方|m|m\n1-5|平土方|m2|m2\n");
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-2a' AND sura = '1.1.1'"), 1);
}

// The menu opens once, at the middle of the selected chapter's label, with
// the commands that chapter allows, from the tree and from the list.
TEST(QuotaKeys, TheMenuKeyAndShiftF10OpenTheTreeMenuAtTheSelectedLabel) {
    Library library = FiveRows();
    // `vk` 0 stands for no key at all: the context menu message is then posted directly.
    // `subChapterGreyed` is the expected state of one menu command, greyed on the third-level
    // chapter and enabled on a top-level one.
    struct Case {
        const char* how;
        std::vector<CString> chapter;
        bool fromList;
        UINT vk;
        UINT modifiers;
        bool subChapterGreyed;
    };
    const Case cases[] = {
        {"menu key in the tree on a sub-section", kSubSection, false, VK_APPS, 0, true},
        {"Shift+F10 in the tree on a chapter", {"第二章"}, false, VK_F10, HeldKeys::Shift, false},
        {"menu key in the list", kSubSection, true, VK_APPS, 0, true},
        {"Shift+F10 in the list", kSubSection, true, VK_F10, HeldKeys::Shift, true},
        // What the system sends for the menu key when no key-down came first.
        {"WM_CONTEXTMENU from the keyboard in the tree", {"第二章"}, false, 0, 0, false},
    };
    // The defaults fail the checks: the two points differ, a second menu counts as seen and the
    // selection as lost until the robot has found otherwise.
    struct Seen {
        POINT menuAt = {-1, -1};
        POINT label = {0, 0};
        bool greyed = false;
        bool secondMenu = true;
        bool selectionKept = false;
    };
    std::vector<Seen> seen;
    bool plainF10Quiet = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        HeldKeys keys(r.UiThread());
        for (const Case& c : cases) {
            SelectChapter(r, main, c.chapter);
            HTREEITEM item = Robot::FindTreeItem(main.tree, c.chapter);
            HWND target = c.fromList ? main.list : main.tree;
            r.Focus(main.window, target);
            // A position of -1 marks a WM_CONTEXTMENU that came from the keyboard; the window then
            // has to find the place for the menu itself.
            if (c.vk) keys.Press(target, c.vk, c.modifiers);
            else ::PostMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), static_cast<LPARAM>(-1));
            HWND popup = r.WaitPopupMenu();
            Seen s;
            RECT menu = {};
            ::GetWindowRect(popup, &menu);
            s.menuAt = {menu.left, menu.top};
            // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it is
            // about to fill, hence the cast. TRUE asks for the label's text alone; the whole row
            // would give another middle.
            RECT label = {};
            *reinterpret_cast<HTREEITEM*>(&label) = item;
            ::SendMessageA(main.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
            // The rectangle is in the tree's own coordinates and the menu's in those of the
            // screen, so the middle has to be converted before the two can be compared.
            s.label = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
            ::ClientToScreen(main.tree, &s.label);
            s.greyed = Robot::IsGrayed(Robot::MenuOf(popup), 3025);
            r.DismissMenu(popup);
            // The system makes its own WM_CONTEXTMENU out of the menu key and Shift+F10. If the
            // window opened a menu for the key and again for that message, the second would appear
            // after the first was dismissed, so it is looked for during 200 ms.
            s.secondMenu = false;
            DWORD start = ::GetTickCount();
            while (::GetTickCount() - start < 200 && !s.secondMenu) {
                s.secondMenu = r.PopupMenuOpen();
                ::Sleep(10);
            }
            // A surplus menu is closed here so that it spoils this case alone and not the ones
            // after it.
            if (s.secondMenu) r.DismissMenu(r.WaitPopupMenu());
            s.selectionKept = reinterpret_cast<HTREEITEM>(::SendMessageA(main.tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) == item;
            seen.push_back(s);
        }
        // F10 alone is no menu key.
        keys.Press(main.tree, VK_F10, 0);
        r.Sync();
        plainF10Quiet = !r.PopupMenuOpen();
        // An open menu would keep the main window from being closed, so the failure is noted and
        // the menu removed.
        if (!plainF10Quiet) r.DismissMenu(r.WaitPopupMenu());
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    // The loop pairs the results with `cases` by index, so the test stops here if the robot did
    // not get through all of them.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].how);
        EXPECT_EQ(seen[i].menuAt.x, seen[i].label.x);
        EXPECT_EQ(seen[i].menuAt.y, seen[i].label.y);
        EXPECT_EQ(seen[i].greyed, cases[i].subChapterGreyed);
        EXPECT_FALSE(seen[i].secondMenu);
        EXPECT_TRUE(seen[i].selectionKept);
    }
    EXPECT_TRUE(plainF10Quiet);
}

// The focus mark goes to the first row when none has it; a focused row out
// of view is scrolled into it.
TEST(QuotaKeys, TheListShowsItsFocusedRowWhenItTakesTheFocus) {
    // 200 rows are far more than the list can show, so that row 150 and row 0 are not in view
    // together.
    Library library({{"1.0.0", "第一章"}});
    std::vector<std::string> numbers;
    for (int i = 1; i <= 200; ++i) numbers.push_back("9-" + std::to_string(i));
    std::vector<fixture::Quota> quotas;
    // Filled after `numbers` is complete, since the pointers to its texts must stay valid until
    // AddQuotas is done.
    for (const std::string& number : numbers) quotas.push_back({number.c_str(), "项", "m", "1", "1.0.0"});
    library.AddQuotas(quotas);
    // -2 is neither a row nor the -1 that commonly means none, so a value that was never read
    // stands out.
    int firstFocused = -2, laterFocused = -2;
    bool firstInView = false, laterInViewBefore = true, laterInView = false;
    std::vector<int> selectedByFocus;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        // The tree takes the focus first, so that the next line is a real change of focus to the
        // list.
        r.Focus(main.window, main.tree);
        r.Focus(main.window, main.list);
        r.WaitUntil([&] { return Robot::FocusedListRow(main.list) >= 0; }, "a focused row");
        firstFocused = Robot::FocusedListRow(main.list);
        firstInView = Robot::ListRowInView(main.list, firstFocused);
        selectedByFocus = SelectedRows(main.list);
        r.Focus(main.window, main.tree);
        // Mask and state hold the focus flag alone, so the mark moves to row 150 without selecting
        // it. The list is then scrolled back to row 0, which leaves the marked row out of view.
        LVITEMA state = {};
        state.stateMask = state.state = LVIS_FOCUSED;
        ::SendMessageA(main.list, LVM_SETITEMSTATE, 150, reinterpret_cast<LPARAM>(&state));
        ::SendMessageA(main.list, LVM_ENSUREVISIBLE, 0, FALSE);
        laterInViewBefore = Robot::ListRowInView(main.list, 150);
        r.Focus(main.window, main.list);
        // Scrolling may follow the focus change a little later, so it is waited for before the
        // results are read.
        r.WaitUntil([&] { return Robot::ListRowInView(main.list, 150); }, "the focused row in view");
        laterFocused = Robot::FocusedListRow(main.list);
        laterInView = Robot::ListRowInView(main.list, 150);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(firstFocused, 0);
    EXPECT_TRUE(firstInView);
    EXPECT_TRUE(selectedByFocus.empty());  // the mark only: nothing is selected by it
    // The condition for the rest: had row 150 been in view already, finding it there afterwards
    // would prove nothing.
    EXPECT_FALSE(laterInViewBefore);
    // The mark stays on row 150; the jump to the first row is for a list in which no row has it.
    EXPECT_EQ(laterFocused, 150);
    EXPECT_TRUE(laterInView);
}
