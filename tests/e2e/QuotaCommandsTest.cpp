// Adding, copying, modifying and deleting quota items through the window,
// checked in the list and in the library file.
#include <gtest/gtest.h>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
// Chapter 1 has a section with items; chapter 2 holds an item of its own.
Library TwoChapters() {
    return Library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}},
                   {{"1-1", "挖土方", "m3", "300", "1.1.0"},
                    {"1-2", "运土方", "t", "4", "1.1.0"},
                    {"1-3", "填土方", "kg", "5", "1.1.0"},
                    {"2-1", "砌砖", "m2", "20", "2.0.0"}});
}
}  // namespace

TEST(QuotaAdd, NeedsASelectedChapterWithoutSubChapters) {
    Library library = TwoChapters();
    std::string before = library.FileBytes();
    bool quietWithoutSelection = false, noEditorAfterRefusal = false;
    Robot::Message refusal;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        r.SelectTreeItem(main.tree, nullptr);  // the tree may select an item when it takes the focus
        r.Click(main.window, ids::kAdd);
        quietWithoutSelection = r.NoOtherDialog(main.window);
        SelectChapter(r, main, {"第一章"});
        r.Click(main.window, ids::kAdd);
        refusal = r.Answer();
        noEditorAfterRefusal = r.NoOtherDialog(main.window);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(quietWithoutSelection);
    EXPECT_STREQ(refusal.text, "该章节下有下一级子章节,\n不能增加定额!");
    EXPECT_STREQ(refusal.caption, "提示");
    EXPECT_EQ(refusal.icon, 0u);
    EXPECT_FALSE(refusal.hasCancel);
    EXPECT_TRUE(noEditorAfterRefusal);
    EXPECT_EQ(library.FileBytes(), before);
}

TEST(QuotaAdd, StoresTheItemAndAppendsItToTheListWithTextsVerbatim) {
    Library library = TwoChapters();
    std::string list;
    std::vector<int> selected;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.SelectListRows(main.list, {1});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"10'x", "它's '挖'' 方", "个'", "100m3"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        selected = SelectedRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(list, "1-1|挖土方|m3|100m3\n1-2|运土方|t|t\n1-3|填土方|kg|kg\n10'x|它's '挖'' 方|个'|100m3\n");
    EXPECT_EQ(selected, std::vector<int>{1});
    std::string stored = StoredOutline(library);
    EXPECT_EQ(stored.substr(stored.find("10'x")), "10'x|它's '挖'' 方|个'|300|1.1.0\n");
    // The code is written as a number.
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '10''x' AND typeof(unitcode) = 'integer'"), 1);
}

TEST(QuotaAdd, RefusesANumberThatAnotherChapterCarries) {
    Library library = TwoChapters();
    Robot::Message refusal;
    std::string shownAgain, list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"2-1", "新项", "m", "m"});
        r.Click(editor, IDOK);
        refusal = r.Answer();
        editor = WaitEditor(r);
        shownAgain = Joined(Read(r, editor));
        r.SetItemText(editor, ids::kNumber, "1-4");
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(refusal.text, "定额编号重复！");
    EXPECT_STREQ(refusal.caption, "提示");
    EXPECT_EQ(refusal.icon, 0u);
    EXPECT_EQ(shownAgain, "2-1|新项|m|m");
    EXPECT_EQ(list.substr(list.rfind("1-4")), "1-4|新项|m|m\n");
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '2-1'"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-4' AND sura = '1.1.0' AND unitcode = 1"), 1);
}

TEST(QuotaCopy, OpensWithTheTopmostSelectedRowAndIsRefusedUntilTheNumberChanges) {
    Library library = TwoChapters();
    std::string opened, list;
    Robot::Message refusal;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.SelectListRows(main.list, {2, 1});
        r.Click(main.window, ids::kCopy);
        HWND editor = WaitEditor(r);
        opened = Joined(Read(r, editor));
        r.Click(editor, IDOK);
        refusal = r.Answer();
        editor = WaitEditor(r);
        Fill(r, editor, {"1-2a", "运土方 复制", "10t", "10t"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(opened, "1-2|运土方|t|t");
    EXPECT_STREQ(refusal.text, "定额编号重复！");
    EXPECT_EQ(list, "1-1|挖土方|m3|100m3\n1-2|运土方|t|t\n1-3|填土方|kg|kg\n1-2a|运土方 复制|10t|10t\n");
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek"), 5);
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-2a' AND fxname = '运土方 复制' AND danw = '10t'"
                            " AND unitcode = 40 AND sura = '1.1.0'"),
              1);
}

TEST(QuotaCopy, ABadUnitIsRefusedWithTheEditWording) {
    Library library = TwoChapters();
    Robot::Message refusal;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第二章"});
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kCopy);
        HWND editor = WaitEditor(r);
        r.SetItemText(editor, ids::kCalcUnit, "平方米");
        r.Click(editor, IDOK);
        refusal = r.Answer();
        editor = WaitEditor(r);
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(refusal.text, "计算单位不合法,请使用\n下拉菜单中的单位！");
}

TEST(QuotaModify, ChangesTheTopmostSelectedRowInPlaceAndRefusesANumberAnotherItemCarries) {
    Library library = TwoChapters();
    std::string opened, afterFirst, afterSecond;
    std::vector<int> selected;
    Robot::Message duplicate;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.SelectListRows(main.list, {1, 2});
        r.Click(main.window, ids::kModify);
        HWND editor = WaitEditor(r);
        opened = Joined(Read(r, editor));
        // The number unchanged.
        Fill(r, editor, {"1-2", "运土方（改）", "吨", "100t"});
        ConfirmAccepted(r, editor);
        afterFirst = ListOutline(main.list);
        // A number that another item carries.
        r.Click(main.window, ids::kModify);
        editor = WaitEditor(r);
        r.SetItemText(editor, ids::kNumber, "2-1");
        r.Click(editor, IDOK);
        duplicate = r.Answer();
        editor = WaitEditor(r);
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        afterSecond = ListOutline(main.list);
        selected = SelectedRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(opened, "1-2|运土方|t|t");
    EXPECT_EQ(afterFirst, "1-1|挖土方|m3|100m3\n1-2|运土方（改）|吨|100t\n1-3|填土方|kg|kg\n");
    EXPECT_STREQ(duplicate.text, "定额编号重复！");
    EXPECT_EQ(afterSecond, afterFirst);
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(StoredOutline(library),
              "1-1|挖土方|m3|300|1.1.0\n1-2|运土方（改）|吨|400|1.1.0\n1-3|填土方|kg|5|1.1.0\n2-1|砌砖|m2|20|2.0.0\n");
}

TEST(QuotaDelete, AsksThenDeletesTheTopmostSelectedRowByButtonAndByKey) {
    Library library = TwoChapters();
    Robot::Message question;
    std::string afterButton, afterKey;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.SelectListRows(main.list, {1, 2});
        r.Click(main.window, ids::kDelete);
        question = r.Answer(IDOK);
        r.Sync();
        afterButton = ListOutline(main.list);
        // The Delete key acts on the list's selection wherever the focus is.
        r.SelectListRows(main.list, {0});
        r.PressKey(main.tree, VK_DELETE);
        r.Answer(IDOK);
        r.Sync();
        afterKey = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(question.text, "确认删除该定额");
    EXPECT_STREQ(question.caption, "删除");
    EXPECT_EQ(question.icon, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_TRUE(question.hasCancel);
    EXPECT_EQ(afterButton, "1-1|挖土方|m3|100m3\n1-3|填土方|kg|kg\n");
    EXPECT_EQ(afterKey, "1-3|填土方|kg|kg\n");
    EXPECT_EQ(StoredOutline(library), "1-3|填土方|kg|5|1.1.0\n2-1|砌砖|m2|20|2.0.0\n");
}

// Cancelling anywhere, also after refused attempts, changes nothing.
TEST(QuotaCommands, CancelLeavesLibraryAndListAsTheyWere) {
    Library library = TwoChapters();
    std::string before = library.FileBytes();
    std::string listBefore, listAfter;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        listBefore = ListOutline(main.list);
        r.SelectListRows(main.list, {0});
        for (int command : {ids::kAdd, ids::kCopy, ids::kModify}) {
            r.Click(main.window, command);
            HWND editor = WaitEditor(r);
            Fill(r, editor, {"9-9", "不要", "个", "M"});
            r.Click(editor, IDOK);
            r.Answer();
            editor = WaitEditor(r);
            r.Click(editor, IDCANCEL);
            r.WaitGone(editor);
        }
        r.Click(main.window, ids::kDelete);
        r.Answer(IDCANCEL);
        r.Sync();
        listAfter = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(listAfter, listBefore);
    EXPECT_EQ(library.FileBytes(), before);
}

TEST(QuotaCommands, WithoutASelectedRowCopyModifyAndDeleteDoNothing) {
    Library library = TwoChapters();
    std::string before = library.FileBytes();
    bool quiet = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        r.Click(main.window, ids::kCopy);
        r.Click(main.window, ids::kModify);
        r.Click(main.window, ids::kDelete);
        quiet = r.NoOtherDialog(main.window);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(quiet);
    EXPECT_EQ(library.FileBytes(), before);
}
