// The quota library window itself: what it shows and the keys it swallows.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

namespace {
CString ClassOf(HWND window) {
    // The copy limit of one less than the zeroed buffer keeps a terminator in place. If the call
    // fails, the buffer stays empty, so a missing control shows up as a class name mismatch.
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name - 1);
    return CString(name);
}

LONG StyleOf(HWND window) { return ::GetWindowLongA(window, GWL_STYLE); }

const int kNoId = -1;  // a static without an id of its own

// TVM_GETCOUNT counts items at every level, including those under collapsed parents, so 0 means
// the tree is truly empty.
int TreeCount(HWND window) { return static_cast<int>(::SendMessageA(::GetDlgItem(window, ids::kTree), TVM_GETCOUNT, 0, 0)); }
}  // namespace

TEST(Window, ShowsTreeListGroupBoxesFourButtonsSizeGripAndTheFindBand) {
    struct Child {
        int id;
        const char* className;
        const char* text;
        LONG styles;
    };
    // The styles column lists bits that must be present. Other bits the control carries are
    // ignored, so a row need not spell out WS_CHILD or WS_VISIBLE.
    const Child children[] = {
        {ids::kTree, "SysTreeView32", "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP},
        {ids::kList, "SysListView32", "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP},
        {ids::kQuotaGroup, "Button", "定额", BS_GROUPBOX},
        {ids::kAdd, "Button", "增加", WS_TABSTOP},
        {ids::kCopy, "Button", "复制", WS_TABSTOP},
        {ids::kDelete, "Button", "删除", WS_TABSTOP},
        {ids::kModify, "Button", "修改", WS_TABSTOP},
        {ids::kChapterGroup, "Button", "章节", BS_GROUPBOX},
        {ids::kGrip, "ScrollBar", "", SBS_SIZEGRIP | SBS_SIZEBOX},
        {ids::kFindText, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP},
        {ids::kFindStatus, "Static", "", SS_NOPREFIX},
    };
    // Copies of what each control showed, taken while the window exists, because the expectations
    // run after it has closed and its handles are dead.
    struct Seen {
        CString className, text;
        LONG style;
        bool visible;
    };
    std::vector<Seen> seen;
    std::vector<int> childOrder;
    std::vector<CString> buttonsLeftToRight;
    LONG windowStyle = 0;
    // These start at values the expectations reject (true, -1), so a callback that stops early
    // cannot pass for a good reading.
    bool hasOk = true, hasCancel = true;
    int treeItems = -1, listRows = -1;
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        windowStyle = StyleOf(window);
        for (const Child& child : children) {
            HWND control = ::GetDlgItem(window, child.id);
            seen.push_back({ClassOf(control), Robot::Text(control), StyleOf(control), ::IsWindowVisible(control) != FALSE});
        }
        // GW_CHILD gives the top of the z-order and GW_HWNDNEXT walks down it, which for a dialog
        // is the order its controls were created in. The walk also finds controls that the table
        // above does not name.
        for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) childOrder.push_back(::GetDlgCtrlID(c));
        std::vector<std::pair<LONG, CString>> buttons;
        // The ids are given in template order, then sorted by left edge, because the two orders
        // differ: 复制 comes second in the template but third on screen.
        for (int id : {ids::kAdd, ids::kCopy, ids::kDelete, ids::kModify})
            buttons.push_back({geometry::ControlRect(window, id).left, r.ItemText(window, id)});
        std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& b : buttons) buttonsLeftToRight.push_back(b.second);
        hasOk = ::GetDlgItem(window, IDOK) != nullptr;
        hasCancel = ::GetDlgItem(window, IDCANCEL) != nullptr;
        treeItems = TreeCount(window);
        listRows = Robot::ListCount(::GetDlgItem(window, ids::kList));
        r.Close(window);
        r.WaitGone(window);
    });
    // This must stop the test: after a robot error the recorded values may be incomplete, and the
    // checks below would only add noise.
    ASSERT_EQ(outcome.robotError, "");
    const LONG frame = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP;
    // Comparing with the whole mask requires every bit. A plain nonzero test would pass with one
    // of them, and WS_CAPTION alone is two bits.
    EXPECT_EQ(windowStyle & frame, frame);
    // Guards the loop, which uses one index for both seen and children.
    ASSERT_EQ(seen.size(), std::size(children));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(children[i].id);
        EXPECT_STREQ(seen[i].className, children[i].className);
        EXPECT_STREQ(seen[i].text, children[i].text);
        EXPECT_EQ(seen[i].style & children[i].styles, children[i].styles);
        EXPECT_TRUE(seen[i].visible);
    }
    // Template order is tab order: 增加, 复制, 删除, 修改; the find band (its
    // caption "查找:", the field, the label) last, so the tree keeps the first focus.
    const std::vector<int> templateOrder = {ids::kTree,   ids::kList,         ids::kQuotaGroup, ids::kAdd,
                                            ids::kCopy,   ids::kDelete,       ids::kModify,     ids::kChapterGroup,
                                            ids::kGrip,   kNoId, ids::kFindText,   ids::kFindStatus};
    // Twelve entries: the eleven controls of the table plus the caption, which reports -1.
    // Whole-vector equality also fails on an extra or a missing child.
    EXPECT_EQ(childOrder, templateOrder);
    ASSERT_EQ(buttonsLeftToRight.size(), 4u);
    EXPECT_STREQ(buttonsLeftToRight[0], "增加");
    EXPECT_STREQ(buttonsLeftToRight[1], "删除");
    EXPECT_STREQ(buttonsLeftToRight[2], "复制");
    EXPECT_STREQ(buttonsLeftToRight[3], "修改");
    EXPECT_FALSE(hasOk);
    EXPECT_FALSE(hasCancel);
    EXPECT_EQ(treeItems, 0);  // the library has no chapters
    EXPECT_EQ(listRows, 0);
}

// Enter never ends the window (it has no default button to end it with), and
// ordinary typing in the tree or the list does nothing to the window either.
TEST(Window, EnterAndOrdinaryKeysInTreeAndListLeaveItOpen) {
    const int targets[] = {ids::kTree, ids::kList};
    const UINT keys[] = {VK_RETURN, 'A', '1', VK_OEM_PERIOD, VK_SPACE};
    // Both start at the failing answer, so the test cannot pass unless the callback reaches the
    // checks.
    bool stillOpen = false, otherDialog = true;
    Library library({{"1.0.0", "土石方工程"}});
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        for (int id : targets) {
            HWND control = ::GetDlgItem(window, id);
            ::SendMessageA(control, WM_SETFOCUS, 0, 0);
            for (UINT key : keys) r.PressKey(control, key);
        }
        r.Sync();
        // Both readings must come before the Escape below, which is meant to end the window.
        otherDialog = !r.NoOtherDialog(window);
        stillOpen = ::IsWindow(window) && ::IsWindowVisible(window);
        r.PressKey(::GetDlgItem(window, ids::kTree), VK_ESCAPE);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(otherDialog);
    // Ended by Escape, not by a default OK: the backup was made.
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(outcome.dir, library.BackupPath());
}
