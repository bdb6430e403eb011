// The find field above the tree and the list: Ctrl+F, Enter, F3 and
// Shift+F3 through the real window; where each match takes the tree and
// the list, what the label beside the field says, and that finding never
// changes the library file.
#include <gtest/gtest.h>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
HWND Field(const MainParts& main) { return ::GetDlgItem(main.window, ids::kFindText); }
HWND Status(const MainParts& main) { return ::GetDlgItem(main.window, ids::kFindStatus); }

// The row that is both selected and focused, -1 when none is.
int SelectedFocusedRow(HWND list) {
    // Starting from -1 makes the search begin with row 0. Both flags must hold for the same row,
    // so a row that is selected without the focus gives -1.
    return static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED));
}

// Presses the key (with modifiers held) and waits until the label beside
// the field tells the outcome; returns what the user sees then, as
// "label|selected chapter|selected and focused row's number".
std::string Press(Robot& r, const MainParts& main, HWND target, UINT vk, std::initializer_list<UINT> held = {}) {
    HWND status = Status(main);
    // An empty label marks the outcome as still to come: without this, the label left by the last
    // key would end the wait at once and the old selection would be read. A key that starts no
    // find must not go through here, since the wait needs a label.
    r.SetText(status, "");
    r.PressKeyWith(target, vk, held);
    r.WaitUntil([&] { return !Robot::Text(status).IsEmpty(); }, "the find's label");
    HTREEITEM selected = Robot::TreeNext(main.tree, nullptr, TVGN_CARET);
    int row = SelectedFocusedRow(main.list);
    // A dash stands for a missing chapter or row, so a match on a chapter's own name reads like 1
    // / 6|第一节 挖土|-.
    return std::string(Robot::Text(status)) + "|" + (selected ? Robot::TreeText(main.tree, selected).GetString() : "-") + "|" +
           (row >= 0 ? Robot::ListText(main.list, row, 0).GetString() : "-");
}

// Ctrl+F from the tree, the text typed into the field.
void EnterText(Robot& r, const MainParts& main, const char* text) {
    r.PressKeyWith(main.tree, 'F', {VK_CONTROL});
    // Waiting for the focus makes sure Ctrl+F was handled before the text goes in.
    r.WaitUntil([&] { return r.Focused() == Field(main); }, "the focus in the find field");
    r.SetText(Field(main), text);
}

// Chapters stored out of the tree's order; items stored out of the list's.
Library Excavation() {
    // 挖 is in one chapter name and five items, six matches in all; 1-3 and 1-20 lack it and must
    // be passed over. Chapter 10 is stored before chapter 2 and item 1-10 before 1-2, so a find
    // that followed the stored order would show.
    return Library({{"1.0.0", "第一章 土方"}, {"1.1.0", "第一节 挖土"}, {"1.2.0", "第二节 运土"}, {"10.0.0", "第十章 管道"},
                    {"2.0.0", "第二章 石方"}},
                   {{"10-1", "挖管沟", "m", "1", "10.0.0"},
                    {"1-10", "人工挖土", "m3", "3", "1.1.0"},
                    {"1-3", "回填土", "m3", "3", "1.1.0"},
                    {"1-2", "机械挖土", "m3", "3", "1.1.0"},
                    {"1-9", "挖沟槽", "m3", "3", "1.1.0"},
                    {"1-20", "运土", "m3", "3", "1.2.0"},
                    {"2-1", "挖石方", "m3", "3", "2.0.0"}});
}
}  // namespace

TEST(Find, EnterVisitsTheWholeLibraryInTreeOrderThenWrapsAndShiftF3GoesBack) {
    Library library = Excavation();
    // Read before the window opens and again after Creat has returned, so the comparison covers
    // opening and closing as well.
    std::string before = library.FileBytes();
    std::vector<std::string> seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        EnterText(r, main, "挖");
        // Six matches and seven Enters: the seventh wraps to 1 / 6. Shift+F3 from there wraps
        // backward to 6 / 6, and once more gives 5 / 6 without the note on wrapping.
        for (int i = 0; i < 7; ++i) seen.push_back(Press(r, main, Field(main), VK_RETURN));
        seen.push_back(Press(r, main, Field(main), VK_F3, {VK_SHIFT}));
        seen.push_back(Press(r, main, Field(main), VK_F3, {VK_SHIFT}));
        CloseMain(r, main);
    });
    // The robot's error is asserted first: a script that stopped early leaves seen incomplete, and
    // comparing it would only hide the cause.
    ASSERT_EQ(outcome.robotError, "");
    const std::vector<std::string> expected = {
        "1 / 6|第一节 挖土|-",  // the chapter's name, before its items
        "2 / 6|第一节 挖土|1-2",
        "3 / 6|第一节 挖土|1-9",
        "4 / 6|第一节 挖土|1-10",
        "5 / 6|第二章 石方|2-1",  // 第二章 before 第十章, as the tree has them
        "6 / 6|第十章 管道|10-1",
        "1 / 6  已从头开始|第一节 挖土|-",
        "6 / 6  已从末尾开始|第十章 管道|10-1",
        "5 / 6|第二章 石方|2-1",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(library.FileBytes(), before);  // finding writes nothing
}

TEST(Find, F3AndShiftF3WorkFromTheTreeAndCtrlFSelectsTheFieldsText) {
    Library library = Excavation();
    std::vector<std::string> seen;
    HWND focusAfterCtrlF = nullptr, field = nullptr;
    DWORD selection = 0;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        field = Field(main);
        r.SetText(field, "土");
        // The text is set without Ctrl+F and the keys go to the tree and then the list, yet the
        // place among the matches carries on: 1, 2, 3.
        seen.push_back(Press(r, main, main.tree, VK_F3));
        seen.push_back(Press(r, main, main.tree, VK_F3));
        seen.push_back(Press(r, main, main.list, VK_F3));
        // Going back from item 1-2 to the chapter's own match keeps 第一节 挖土 selected but must clear
        // the row.
        seen.push_back(Press(r, main, main.tree, VK_F3, {VK_SHIFT}));
        // Enter in the tree is no find.
        r.SetText(Status(main), "");
        // Press would wait for a label here, and none is to come. Instead Sync follows the key,
        // and the label is then read and expected to be still empty.
        r.PressKey(main.tree, VK_RETURN);
        r.Sync();
        seen.push_back(std::string("after Enter in the tree: ") + Robot::Text(Status(main)).GetString());
        r.PressKeyWith(main.tree, 'F', {VK_CONTROL});
        r.WaitUntil([&] { return r.Focused() == field; }, "the focus in the find field");
        focusAfterCtrlF = r.Focused();
        // EM_GETSEL packs the start in the low word and the end, one past the last character, in
        // the high word. 土 takes two bytes in GBK, yet the end expected is 1, so positions count
        // characters.
        selection = static_cast<DWORD>(::SendMessageA(field, EM_GETSEL, 0, 0));
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    // 土 is in three chapter names and four items.
    const std::vector<std::string> expected = {
        "1 / 7|第一章 土方|-",
        "2 / 7|第一节 挖土|-",
        "3 / 7|第一节 挖土|1-2",
        "2 / 7|第一节 挖土|-",
        "after Enter in the tree: ",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(focusAfterCtrlF, field);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 1);  // the whole text, one character
}

TEST(Find, FullWidthAndHalfWidthLettersAndDigitsMatchEachOtherWithoutCase) {
    // The first item's number has full-width letters, the second's half-width ones, and pvc管 is an
    // item's name, so numbers and names are both searched. Typing ２ is to find gj-2 alone, though
    // 2.0.0 is the code of ＰＶＣ管道: chapter codes are not matched.
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "ＰＶＣ管道"}},
                    {{"ＧＪ-１", "钢筋", "t", "4", "1.0.0"}, {"gj-2", "钢筋", "t", "4", "1.0.0"}, {"3-1", "pvc管", "m", "1", "1.0.0"}});
    struct Case {
        const char* typed;
        std::vector<std::string> expected;
    };
    // The tree puts ＰＶＣ管道 first and the list gj-2 before ＧＪ-１ (by their GBK codes).
    const Case cases[] = {
        {"gj", {"1 / 2|第一章|gj-2", "2 / 2|第一章|ＧＪ-１"}},
        {"ＧＪ", {"1 / 2|第一章|gj-2", "2 / 2|第一章|ＧＪ-１"}},
        {"Gj-1", {"1 / 1|第一章|ＧＪ-１"}},
        {"ＰＶＣ", {"1 / 2|ＰＶＣ管道|-", "2 / 2|第一章|3-1"}},
        {"２", {"1 / 1|第一章|gj-2"}},
    };
    std::vector<std::vector<std::string>> seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        for (const Case& c : cases) {
            EnterText(r, main, c.typed);
            std::vector<std::string> steps;
            // One Enter for each expected line, so no case wraps. Each new text starts at its
            // first match wherever the last case left the selection: ＰＶＣ goes to a chapter above
            // the 第一章 still selected, with no note on wrapping.
            for (size_t i = 0; i < c.expected.size(); ++i) steps.push_back(Press(r, main, Field(main), VK_RETURN));
            seen.push_back(steps);
        }
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << cases[i].typed;
}

TEST(Find, NothingMatchedIsToldAndLeavesTheSelectionAlone) {
    Library library = Excavation();
    std::string seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        // 钢筋 is in no chapter or item of this library. A chapter is selected beforehand so that a
        // find which moved the tree would show.
        SelectChapter(r, main, {"第一章 土方", "第一节 挖土"});
        r.SelectListRows(main.list, {0});
        EnterText(r, main, "钢筋");
        seen = Press(r, main, Field(main), VK_RETURN);
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_EQ(seen, "未找到|第一节 挖土|-");
}

TEST(Find, ItemsTheListCannotShowAreToldWithTheirChapter) {
    // One match of each kind: 1-5 hangs on 第一章, which has a subchapter, so the list leaves it out;
    // 1-1 is in a chapter without children and is shown; 9-1 names chapter 9.0.0, which does not
    // exist.
    Library library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}},
                    {{"9-1", "挖孤项", "m3", "3", "9.0.0"}, {"1-5", "挖基坑", "m3", "3", "1.0.0"}, {"1-1", "挖土", "m3", "3", "1.1.0"}});
    std::vector<std::string> seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        EnterText(r, main, "挖");
        // A chapter's own items come before those of its subchapter, and items without a chapter
        // come last. For 9-1 there is no chapter to go to, so the tree stays on 第一节 from the
        // second match while the row is cleared.
        for (int i = 0; i < 3; ++i) seen.push_back(Press(r, main, Field(main), VK_RETURN));
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    const std::vector<std::string> expected = {
        "1 / 3  1-5 在“第一章”下，该章节有子章节，列表中不显示|第一章|-",
        "2 / 3|第一节|1-1",
        "3 / 3  9-1 所属章节“9.0.0”不存在，列表中不显示|第一节|-",
    };
    EXPECT_EQ(seen, expected);
}

TEST(Find, AMatchDeepInACollapsedTreeAndALongListIsScrolledIntoView) {
    Library library;
    std::vector<fixture::Chapter> chapters;
    std::vector<std::string> codes, names;
    for (int c = 1; c <= 60; ++c) {
        codes.push_back(std::to_string(c) + ".0.0");
        names.push_back("第" + std::to_string(c) + "章");
        codes.push_back(std::to_string(c) + ".1.0");
        names.push_back("第" + std::to_string(c) + "章一节");
    }
    // The pointers are taken only after codes and names have stopped growing: a push_back may move
    // the strings and leave earlier c_str() results dangling. The same holds for numbers and
    // quotas below.
    for (size_t i = 0; i < codes.size(); ++i) chapters.push_back({codes[i].c_str(), names[i].c_str()});
    library.AddChapters(chapters);
    std::vector<fixture::Quota> quotas;
    std::vector<std::string> numbers;
    for (int i = 1; i <= 400; ++i) numbers.push_back("Q-" + std::to_string(i));
    // Index 329 carries the number Q-330, as the numbers start at 1. All 400 items lie in 58.1.0,
    // near the end of 120 chapters, so both the tree and the list have far to scroll.
    for (int i = 0; i < 400; ++i) quotas.push_back({numbers[i].c_str(), i == 329 ? "要找的项" : "普通项", "m", "1", "58.1.0"});
    library.AddQuotas(quotas);
    bool parentExpanded = false, itemInsideTree = false, rowInsideList = false;
    std::string seen;
    int row = -1;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        EnterText(r, main, "要找");
        seen = Press(r, main, Field(main), VK_RETURN);
        HTREEITEM parent = Robot::FindTreeItem(main.tree, {"第58章"});
        HTREEITEM item = Robot::FindTreeItem(main.tree, {"第58章", "第58章一节"});
        parentExpanded = (::SendMessageA(main.tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(parent), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        // TVM_GETITEMRECT takes the item's handle in the first bytes of the RECT it then fills,
        // hence the write through the cast. It returns FALSE for an item under a collapsed parent,
        // which leaves itemInsideTree false.
        RECT rect = {}, client = {};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        ::GetClientRect(main.tree, &client);
        itemInsideTree = ::SendMessageA(main.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) &&
                         rect.top >= client.top && rect.bottom <= client.bottom;
        row = SelectedFocusedRow(main.list);
        int top = static_cast<int>(::SendMessageA(main.list, LVM_GETTOPINDEX, 0, 0));
        int perPage = static_cast<int>(::SendMessageA(main.list, LVM_GETCOUNTPERPAGE, 0, 0));
        // LVM_GETCOUNTPERPAGE counts only rows that fit whole, so a row cut off at the bottom edge
        // does not pass: with top 320 and 10 a page, rows 320 to 329 do.
        rowInsideList = row >= top && row < top + perPage;
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_EQ(seen, "1 / 1|第58章一节|Q-330");
    EXPECT_TRUE(parentExpanded);
    EXPECT_TRUE(itemInsideTree);
    EXPECT_GE(row, 0);
    EXPECT_TRUE(rowInsideList);
}

// Keys that edit text are the find field's own while it has the focus: they
// neither delete nor add quota items, and Ctrl+A takes its text, not the rows.
TEST(Find, KeysThatEditTextStayWithTheFieldWhileItHasTheFocus) {
    Library library = Excavation();
    std::string before = library.FileBytes();
    std::string textAfterDelete;
    DWORD selectionAfterCtrlA = 0;
    std::vector<int> rowsSelected;
    bool noDialog = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章 土方", "第一节 挖土"});
        // Row 0 is selected so that a Delete or Ctrl+A reaching the list would have something to
        // act on and be noticed.
        r.SelectListRows(main.list, {0});
        HWND field = Field(main);
        r.SetText(field, "挖土方");
        r.PressKeyWith(main.tree, 'F', {VK_CONTROL});
        r.WaitUntil([&] { return r.Focused() == field; }, "the focus in the find field");
        ::SendMessageA(field, EM_SETSEL, 0, 0);  // the caret before the first character
        // Ctrl+F selects the whole text, so without moving the caret first Delete would empty the
        // field; from the start it takes 挖 alone and leaves 土方.
        r.PressKey(field, VK_DELETE);
        r.PressKey(field, VK_INSERT);
        r.Sync();
        noDialog = r.NoOtherDialog(main.window);
        textAfterDelete = Robot::Text(field).GetString();
        r.PressKeyWith(field, 'A', {VK_CONTROL});
        r.Sync();
        selectionAfterCtrlA = static_cast<DWORD>(::SendMessageA(field, EM_GETSEL, 0, 0));
        rowsSelected = SelectedRows(main.list);
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_TRUE(noDialog);
    EXPECT_EQ(textAfterDelete, "土方");
    EXPECT_EQ(LOWORD(selectionAfterCtrlA), 0);
    EXPECT_EQ(HIWORD(selectionAfterCtrlA), 2);
    EXPECT_EQ(rowsSelected, (std::vector<int>{0}));
    EXPECT_EQ(library.FileBytes(), before);
}

// The list sorted by its 定额名称 header: F3 goes down the rows as the list
// now shows them, not by their numbers.
TEST(Find, WithinAChapterTheFindGoesDownTheListInTheOrderItShows) {
    // By number the rows run 1-1, 1-2, 1-10 and by name exactly the other way round, so the
    // sequence of matches tells which order F3 follows.
    Library library({{"1.0.0", "第一章"}},
                    {{"1-1", "乙挖", "m", "1", "1.0.0"}, {"1-2", "甲挖", "m", "1", "1.0.0"}, {"1-10", "丙挖", "m", "1", "1.0.0"}});
    std::vector<std::string> seen;
    std::string listShown;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.ClickListHeader(main.list, 1);
        r.Sync();
        // Kept apart from the finds, so that a sort that did not happen is not mistaken for a
        // wrong find order.
        listShown = ListOutline(main.list);
        r.SetText(Field(main), "挖");
        for (int i = 0; i < 3; ++i) seen.push_back(Press(r, main, main.tree, VK_F3));
        CloseMain(r, main);
    });
    ASSERT_EQ(outcome.robotError, "");
    // 丙 < 甲 < 乙 by their GBK codes.
    EXPECT_EQ(listShown, "1-10|丙挖|m|m\n1-2|甲挖|m|m\n1-1|乙挖|m|m\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"1 / 3|第一章|1-10", "2 / 3|第一章|1-2", "3 / 3|第一章|1-1"}));
}
