// Adding, copying, modifying and deleting quota items through the window,
// checked in the list and in the library file.
#include <gtest/gtest.h>

#include "../support/HeldKeys.h"
#include "../support/OtherConnection.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
// Chapter 1 has a section with items; chapter 2 holds an item of its own.
Library TwoChapters() {
    // Each quota gives number, name, unit, stored calculation unit and chapter code. The fourth
    // value is a number the window turns into a unit: 300 is listed as 100m3, 4 as t and 5 as kg,
    // so list and file are expected to differ in that column. 1.0.0 has 1.1.0 below it and may
    // take no items itself; 2.0.0 has nothing below it and may.
    return Library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}},
                   {{"1-1", "挖土方", "m3", "300", "1.1.0"},
                    {"1-2", "运土方", "t", "4", "1.1.0"},
                    {"1-3", "填土方", "kg", "5", "1.1.0"},
                    {"2-1", "砌砖", "m2", "20", "2.0.0"}});
}
}  // namespace

// The two refusals differ: with no chapter selected the add button stays silent, while a chapter
// that has sub-chapters gives one message and no editor.
TEST(QuotaAdd, NeedsASelectedChapterWithoutSubChapters) {
    Library library = TwoChapters();
    std::string before = library.FileBytes();
    // Both flags start at the value that fails the checks below, so a step the robot never reached
    // cannot pass as a quiet window.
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
        // Looked at after the message is answered, since an editor opened behind the refusal would
        // show itself then.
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
    // Comparing the bytes of the file is stricter than comparing rows: a write that left the same
    // rows behind could still show here.
    EXPECT_EQ(library.FileBytes(), before);
}

// The apostrophes in number, name and unit would end a quoted SQL text early if they were put into
// a statement as they are; here they must reach both the list and the file unchanged.
TEST(QuotaAdd, StoresTheItemAndShowsItInItsPlaceAloneSelectedWithTextsVerbatim) {
    Library library = TwoChapters();
    std::string list;
    std::vector<int> selected;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        // Row 1 is selected beforehand so that the later check for {2} alone also proves that the
        // old selection was dropped.
        r.SelectListRows(main.list, {1});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"1-2'x", "它's '挖'' 方", "个'", "100m3"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        selected = SelectedRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(list, "1-1|挖土方|m3|100m3\n1-2|运土方|t|t\n1-2'x|它's '挖'' 方|个'|100m3\n1-3|填土方|kg|kg\n");
    // 1-2'x sorts after 1-2 and before 1-3, which makes it row 2, counted from 0.
    EXPECT_EQ(selected, std::vector<int>{2});
    std::string stored = StoredOutline(library);
    // The outline of the file has the new item last, although the list shows it third, so the tail
    // starting at its number must be this one row. 100m3 is stored as 300. If the row were
    // missing, find would give npos and substr would throw, which fails the test as well.
    EXPECT_EQ(stored.substr(stored.find("1-2'x")), "1-2'x|它's '挖'' 方|个'|300|1.1.0\n");
    // The code is written as a number.
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-2''x' AND typeof(unitcode) = 'integer'"), 1);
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
        // The editor is looked up again after a refusal because the dialog is opened anew; the
        // handle from before the OK must not be used any further.
        editor = WaitEditor(r);
        shownAgain = Joined(Read(r, editor));
        // Only the number is replaced. The name and both units have to come from the texts the
        // dialog brought back, so the accepted item also proves that they survived the refusal.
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
    // 1-4 sorts behind 1-3, so the new row ends the list and the tail from its number is exactly
    // one line.
    EXPECT_EQ(list.substr(list.rfind("1-4")), "1-4|新项|m|m\n");
    // Still the one item of chapter 2: the refused attempt left no second row behind.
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
        // The lower row is named first on purpose. The copy must start from the topmost selected
        // row, 1-2, whatever order the rows were selected in.
        r.SelectListRows(main.list, {2, 1});
        r.Click(main.window, ids::kCopy);
        HWND editor = WaitEditor(r);
        opened = Joined(Read(r, editor));
        // Confirmed with nothing changed, the copy still carries the number of its source and
        // therefore counts as a duplicate.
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
    EXPECT_EQ(list, "1-1|挖土方|m3|100m3\n1-2|运土方|t|t\n1-2a|运土方 复制|10t|10t\n1-3|填土方|kg|kg\n");
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek"), 5);
    // The copy lands in the chapter of its source, and 10t is stored as 40, ten times the 4 that
    // stands for t.
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '1-2a' AND fxname = '运土方 复制' AND danw = '10t'"
                            " AND unitcode = 40 AND sura = '1.1.0'"),
              1);
}

// Copying words this refusal differently from adding: the line breaks after 请使用, whereas the add
// command breaks before it. The two texts must not be merged without changing the tests of both.
TEST(QuotaCopy, ABadUnitIsRefusedWithTheEditWording) {
    Library library = TwoChapters();
    Robot::Message refusal;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第二章"});
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kCopy);
        HWND editor = WaitEditor(r);
        // The number is left at 2-1, so this attempt is a duplicate too. That the unit message
        // appears shows that the unit is checked before the number is looked up.
        r.SetItemText(editor, ids::kCalcUnit, "平方米");
        r.Click(editor, IDOK);
        refusal = r.Answer();
        editor = WaitEditor(r);
        // The refusal brings the editor back, and it has to be cancelled and gone before the main
        // window can be closed.
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(refusal.text, "计算单位不合法,请使用\n下拉菜单中的单位！");
}

// Two modifications in a row on the same selection: the first keeps the item's own number, which
// must not count as a duplicate, the second takes a number from another chapter and is refused.
TEST(QuotaModify, ChangesTheTopmostSelectedRowInPlaceAndRefusesANumberAnotherItemCarries) {
    Library library = TwoChapters();
    std::string opened, afterFirst, afterSecond;
    std::vector<int> selected;
    Robot::Message duplicate;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        // With rows 1 and 2 selected the editor must open with 1-2, the upper one, and 1-3 must
        // stay untouched.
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
        // 2-1 is not in the list on screen, as it belongs to chapter 2; the refusal must come from
        // looking through the whole library.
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
    // Neither the accepted change nor the cancelled one may disturb the selection, although only
    // its upper row was edited.
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
    // 1-2 keeps its second place, whereas an added item comes last in this outline, so the row was
    // changed and not replaced by a new one. 吨 is no catalogue unit, yet the unit field takes it
    // as typed; the calculation unit 100t becomes 400.
    EXPECT_EQ(StoredOutline(library),
              "1-1|挖土方|m3|300|1.1.0\n1-2|运土方（改）|吨|400|1.1.0\n1-3|填土方|kg|5|1.1.0\n2-1|砌砖|m2|20|2.0.0\n");
}

// One question for all the selected rows, its text telling how many; one
// row is asked about as before.
TEST(QuotaDelete, AsksOnceThenDeletesEverySelectedRowByButtonAndByKey) {
    Library library = TwoChapters();
    Robot::Message many, one;
    bool onlyOneQuestion = false;
    std::string afterButton, afterKey;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        // Two rows with a gap between them: if rows were removed by index from the top, taking out
        // row 0 would move 1-3 to row 1, and the wrong item or none would go next.
        r.SelectListRows(main.list, {0, 2});
        r.Click(main.window, ids::kDelete);
        many = r.Answer(IDOK);
        onlyOneQuestion = NoMessageBox(r);
        afterButton = ListOutline(main.list);
        // The Delete key acts on the list's selection wherever the focus is.
        r.SelectListRows(main.list, {0});
        r.PressKey(main.tree, VK_DELETE);
        one = r.Answer(IDOK);
        // No dialog follows the last OK that the robot could wait for, so Sync stands between the
        // answer and the reading of the list.
        r.Sync();
        afterKey = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(many.text, "确认删除选中的 2 条定额？");
    EXPECT_STREQ(many.caption, "删除");
    EXPECT_EQ(many.icon, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_TRUE(many.hasCancel);
    EXPECT_TRUE(onlyOneQuestion);
    // For a single row the text names no count and ends without a question mark, unlike the text
    // for several rows.
    EXPECT_STREQ(one.text, "确认删除该定额");
    EXPECT_STREQ(one.caption, "删除");
    EXPECT_EQ(afterButton, "1-2|运土方|t|t\n");
    EXPECT_EQ(afterKey, "");
    EXPECT_EQ(StoredOutline(library), "2-1|砌砖|m2|20|2.0.0\n");
}

// Every row of a chapter, selected with Ctrl+A, goes in one write
// transaction: when the file refuses one of them none goes, and the list
// keeps them all; once it accepts, all go.
TEST(QuotaDelete, EveryRowSelectedByCtrlAGoesInOneWriteTransaction) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}});
    std::vector<std::string> numbers;
    for (int i = 1; i <= 120; ++i) numbers.push_back("3-" + std::to_string(i));
    std::vector<fixture::Quota> quotas;
    // The pointers are taken in a second loop, once `numbers` is complete: a vector that grows
    // moves its strings, and short ones keep their characters inside the object, so earlier
    // pointers would dangle. `numbers` also has to outlive AddQuotas.
    for (const std::string& number : numbers) quotas.push_back({number.c_str(), "项", "m", "1", "1.0.0"});
    // An item outside the selected chapter, which must survive both attempts. With it the file
    // holds 121 rows while the list shows 120.
    quotas.push_back({"4-1", "别章", "m", "1", "2.0.0"});
    library.AddQuotas(quotas);
    // ABORT undoes just the statement that raised it. Rows deleted by earlier statements of the
    // same transaction come back only if the window rolls the transaction back, which the count of
    // 121 after the failure proves.
    library.Exec("CREATE TRIGGER refuse BEFORE DELETE ON ysdek WHEN old.denumber = '3-100' "
                 "BEGIN SELECT RAISE(ABORT, '不能删除'); END");
    Robot::Message question, failure;
    int shownAfterFailure = -1, storedAfterFailure = -1, left = -1;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        robot::HeldKeys keys(r.UiThread());
        SelectChapter(r, main, {"第一章"});
        keys.Press(main.list, 'A', robot::HeldKeys::Ctrl);
        // The delete must not be clicked before the selection is complete, or the question would
        // name fewer than 120 rows.
        r.WaitUntil([&] { return SelectedRows(main.list).size() == 120; }, "every row selected");
        r.Click(main.window, ids::kDelete);
        question = r.Answer(IDOK);
        // This second box is the report of the failure and carries the text the trigger raised.
        failure = r.Answer(IDOK);
        r.Sync();
        shownAfterFailure = Robot::ListCount(main.list);
        storedAfterFailure = static_cast<int>(library.Count("SELECT count(*) FROM ysdek"));
        library.Exec("DROP TRIGGER refuse");
        // Nothing is selected again here. The 120 rows must still be selected after the failure,
        // because without a selection the delete command asks nothing and the next answer would
        // find no box.
        r.Click(main.window, ids::kDelete);
        r.Answer(IDOK);
        r.Sync();
        left = Robot::ListCount(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(question.text, "确认删除选中的 120 条定额？");
    EXPECT_NE(std::string(failure.text).find("不能删除"), std::string::npos);
    EXPECT_EQ(shownAfterFailure, 120);
    EXPECT_EQ(storedAfterFailure, 121);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(StoredOutline(library), "4-1|别章|m|1|2.0.0\n");
}

// Another program deleted one of the selected rows and moved another: the
// rest are deleted, the two are told once and stay in the list, selected.
TEST(QuotaDelete, RowsAnotherProgramChangedAreRefusedAndToldWhileTheRestAreDeleted) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                    {{"1-1", "甲", "m", "1", "1.0.0"},
                     {"1-2", "乙", "m", "1", "1.0.0"},
                     {"1-3", "丙", "m", "1", "1.0.0"},
                     {"1-4", "丁", "m", "1", "1.0.0"},
                     {"1-5", "戊", "m", "1", "1.0.0"}});
    Robot::Message question, told;
    bool nothingMore = false;
    std::string list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        // 1-5 stays out of the selection, so it must remain in both list and file whatever happens
        // to the other four.
        r.SelectListRows(main.list, {0, 1, 2, 3});
        r.Click(main.window, ids::kDelete);
        // While the question is open: the window reloads nothing under it.
        r.WaitMessageBox();
        {
            // The second connection lives in this block alone, so it is gone before the question
            // is answered and the window starts its own write.
            fixture::OtherConnection other(library.Path());
            other.Exec("DELETE FROM ysdek WHERE denumber = '1-2'; UPDATE ysdek SET sura = '2.0.0' WHERE denumber = '1-4'");
        }
        // The question still says 4: it was worded before the other program took away 1-2 and
        // moved 1-4.
        question = r.Answer(IDOK);
        // One message stands for both refused rows, the deleted one and the moved one; a message
        // for each would be caught by the check that follows.
        told = r.Answer(IDOK);
        nothingMore = NoMessageBox(r);
        // The window then shows what the file holds (it reads it again, as
        // another program changed it).
        r.WaitUntil([&] { return (list = ListOutline(main.list)) == "1-5|戊|m|m\n"; }, "the list as the file holds it");
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(question.text, "确认删除选中的 4 条定额？");
    EXPECT_STREQ(told.text, "该定额已被其他程序删除或修改，请重新打开定额库。");
    EXPECT_STREQ(told.caption, "提示");
    EXPECT_EQ(told.icon, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_TRUE(nothingMore);
    EXPECT_EQ(list, "1-5|戊|m|m\n");
    // 1-1 and 1-3 are gone; 1-4 is where the other program put it.
    EXPECT_EQ(StoredOutline(library), "1-4|丁|m|1|2.0.0\n1-5|戊|m|1|1.0.0\n");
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
            // 9-9 is unused and no field is empty, so the refusal comes from the calculation unit:
            // M is no unit, as case counts. The refused text then shows the list item m, which
            // would be accepted, and that is why the editor is left with Cancel and not with
            // another OK.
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

// Selecting a chapter fills the list but selects none of its rows, and that is the state these
// three commands must ignore.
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
        // One look after all three clicks is enough, since an editor or question opened by any of
        // them would stay open until answered.
        quiet = r.NoOtherDialog(main.window);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(quiet);
    EXPECT_EQ(library.FileBytes(), before);
}
