// What the quota commands do when the library refuses a change, and which
// rows delete and modify reach when several rows carry the same number.
#include <gtest/gtest.h>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
Library TwoChapters() {
    return Library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                   {{"1-1", "挖土方", "m3", "300", "1.0.0"}, {"1-2", "运土方", "t", "4", "1.0.0"}, {"2-1", "砌砖", "m2", "20", "2.0.0"}});
}

void ExpectDatabaseMessage(const Robot::Message& message, const char* text) {
    EXPECT_STREQ(message.text, text);
    EXPECT_STREQ(message.caption, "Quarnvale");  // the module's default caption
    EXPECT_EQ(message.icon, 0u);
    EXPECT_FALSE(message.hasCancel);
}

// Runs one command whose statement the library refuses: types the fields,
// reads the message, reads the dialog that opens again, cancels.
struct RefusedEdit {
    Robot::Message message;
    std::string shownAgain;
    std::string listBefore, listAfter;
};

RefusedEdit RunRefusedEdit(Library& library, int command, int row, const Fields& typed) {
    RefusedEdit seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {row});
        seen.listBefore = ListOutline(main.list);
        r.Click(main.window, command);
        HWND editor = WaitEditor(r);
        Fill(r, editor, typed);
        r.Click(editor, IDOK);
        seen.message = r.Answer();
        editor = WaitEditor(r);
        seen.shownAgain = Joined(Read(r, editor));
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        r.Sync();
        seen.listAfter = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    return seen;
}
}  // namespace

TEST(QuotaStorageFailure, AFailedInsertIsReportedAndTheDialogOpensAgainForAddAndCopy) {
    for (int command : {ids::kAdd, ids::kCopy}) {
        Library library = TwoChapters();
        library.Exec("CREATE TRIGGER refuse BEFORE INSERT ON ysdek BEGIN SELECT RAISE(ABORT, '定额库只读'); END");
        std::string before = StoredOutline(library);
        RefusedEdit seen = RunRefusedEdit(library, command, 1, {"1-9", "新 'x' 项", "个", "100m3"});
        ExpectDatabaseMessage(seen.message, "定额库拒绝了这项修改（违反约束），修改未保存。\n定额库只读");
        EXPECT_EQ(seen.shownAgain, "1-9|新 'x' 项|个|100m3") << command;
        EXPECT_EQ(seen.listAfter, seen.listBefore) << command;
        EXPECT_EQ(StoredOutline(library), before) << command;
    }
}

TEST(QuotaStorageFailure, AFailedUpdateIsReportedAndTheDialogOpensAgain) {
    Library library = TwoChapters();
    library.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON ysdek BEGIN SELECT RAISE(ABORT, '定额库只读'); END");
    std::string before = StoredOutline(library);
    RefusedEdit seen = RunRefusedEdit(library, ids::kModify, 0, {"1-1", "改名", "m3", "1000m3"});
    ExpectDatabaseMessage(seen.message, "定额库拒绝了这项修改（违反约束），修改未保存。\n定额库只读");
    EXPECT_EQ(seen.shownAgain, "1-1|改名|m3|1000m3");
    EXPECT_EQ(seen.listAfter, seen.listBefore);
    EXPECT_EQ(StoredOutline(library), before);
}

TEST(QuotaStorageFailure, AFailedDeleteIsReportedAndTheRowStays) {
    Library library = TwoChapters();
    library.Exec("CREATE TRIGGER refuse BEFORE DELETE ON ysdek BEGIN SELECT RAISE(ABORT, '定额库只读'); END");
    std::string before = StoredOutline(library);
    Robot::Message question, message;
    std::string listBefore, listAfter;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        listBefore = ListOutline(main.list);
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kDelete);
        question = r.Answer(IDOK);
        message = r.Answer();
        r.Sync();
        listAfter = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(question.text, "确认删除该定额");
    ExpectDatabaseMessage(message, "定额库拒绝了这项修改（违反约束），修改未保存。\n定额库只读");
    EXPECT_EQ(listAfter, listBefore);
    EXPECT_EQ(StoredOutline(library), before);
}

// The duplicate look-up fails on a stored row whose extra column cannot be
// computed: the number must not be taken as free.
TEST(QuotaStorageFailure, AFailedLookUpStoresNothingForAddAndCopy) {
    for (int command : {ids::kAdd, ids::kCopy}) {
        Library library = TwoChapters();
        library.Exec("ALTER TABLE ysdek ADD COLUMN broken INTEGER AS "
                     "(CASE WHEN denumber = '2-1' THEN abs(length(denumber) * 0 - 9223372036854775807 - 1) END)");
        std::string before = StoredOutline(library);
        RefusedEdit seen = RunRefusedEdit(library, command, 0, {"2-1", "重号", "m", "m"});
        ExpectDatabaseMessage(seen.message, "定额库操作失败，修改未保存。\ninteger overflow");
        EXPECT_EQ(seen.shownAgain, "2-1|重号|m|m") << command;
        EXPECT_EQ(seen.listAfter, seen.listBefore) << command;
        EXPECT_EQ(StoredOutline(library), before) << command;
    }
}

// The table goes away while the dialog is open, so modify cannot find the row.
TEST(QuotaStorageFailure, AFailedLookUpInModifyIsReportedAndTheDialogOpensAgain) {
    Library library = TwoChapters();
    Robot::Message message;
    std::string shownAgain;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kModify);
        HWND editor = WaitEditor(r);
        library.Exec("ALTER TABLE ysdek RENAME TO ysdek_gone");
        r.SetItemText(editor, ids::kName, "改名");
        r.Click(editor, IDOK);
        message = r.Answer();
        editor = WaitEditor(r);
        shownAgain = Joined(Read(r, editor));
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    ExpectDatabaseMessage(message, "定额库操作失败，修改未保存。\nno such table: ysdek");
    EXPECT_EQ(shownAgain, "1-1|改名|m3|100m3");
}

// Delete acts on the selected row itself, found by its row key: rows with the
// same number, in its chapter or in others, stay.
TEST(QuotaDeleteScope, RemovesOnlyTheSelectedRow) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                    {{"7-1", "第二章的", "m", "1", "2.0.0"},
                     {"7-1", "第一章的", "m", "1", "1.0.0"},
                     {"7-2", "留下", "m", "1", "1.0.0"},
                     {"7-1", "第一章的又一条", "m", "1", "1.0.0"}});
    std::string list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kDelete);
        r.Answer(IDOK);
        r.Sync();
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(list, "7-1|第一章的又一条|m|m\n7-2|留下|m|m\n");
    EXPECT_EQ(StoredOutline(library), "7-1|第二章的|m|1|2.0.0\n7-2|留下|m|1|1.0.0\n7-1|第一章的又一条|m|1|1.0.0\n");
}

// A row with the same number stored later in another chapter is the one a
// plain look-up by number would find; modify must still change the shown one.
TEST(QuotaModifyScope, ChangesTheRowOfTheChapterShown) {
    fixture::Options options;
    options.quotaKey = "Row Key";  // a name that must be quoted
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                    {{"5-1", "第一章的", "m", "1", "1.0.0"}, {"5-1", "第二章的", "m", "1", "2.0.0"}}, options);
    std::string list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kModify);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"5-1a", "改过的", "吨", "t"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(list, "5-1a|改过的|吨|t\n");
    EXPECT_EQ(StoredOutline(library), "5-1a|改过的|吨|4|1.0.0\n5-1|第二章的|m|1|2.0.0\n");
}
