// What the window shows may be older than the file: another program gave a
// chapter a sub-chapter, changed an item or a chapter name, or the file
// cannot be read to the end. Each change is judged against the file as it
// is when the change is stored, and a read that fails is told instead of
// passing part of the library off as all of it.
#include <gtest/gtest.h>

#include <string>

#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
const char kQuotaGone[] = "该定额已被其他程序删除或修改，请重新打开定额库。";
const char kChapterGone[] = "该章节已被其他程序删除或修改，请重新打开定额库。";

}  // namespace

// Window A shows 第三章 without sub-chapters; another program then adds a
// section under it. An item added in A would be stored where no tree shows
// it, its number taken for good: it is refused as for a chapter that shows
// sub-chapters.
TEST(StaleRows, AnItemForAChapterThatHasJustGainedASubChapterIsRefused) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1节"}, {"2.0.0", "第2章"}, {"3.0.0", "第3章"}});
    Robot::Message told;
    bool editorGone = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第3章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        // While the user types; where an ordered insertion puts it: right behind its chapter.
        library.Exec("INSERT INTO [index](sura, suraname) VALUES('3.1.0', 'B的节')");
        Fill(r, editor, {"3-1", "挖土", "m3", "m3"});
        r.Click(editor, IDOK);
        told = r.Answer();
        // The command ends there: the editor does not come back.
        r.WaitUntil([&] { return r.Windows("#32770").size() == 1; }, "only the window left");
        editorGone = true;
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(told.text, "该章节下有下一级子章节,\n不能增加定额!");
    EXPECT_STREQ(told.caption, "提示");
    EXPECT_TRUE(editorGone);
    EXPECT_EQ(StoredOutline(library), "");
}

// Two windows change one item within a second: the second must not
// overwrite what the first stored. It is refused, told, and shows the row
// as the file now holds it.
TEST(StaleRows, AModifyOfAnItemAnotherProgramChangedIsRefusedAndShowsTheStoredRow) {
    struct Case {
        const char* what;
        const char* behind;
        const char* listAfter;
        const char* stored;
    };
    const Case cases[] = {
        {"the name", "UPDATE [ysdek] SET fxname = 'B改的' WHERE denumber = '1-1'", "1-1|B改的|m3|m3\n",
         "1-1|B改的|m3|3|1.0.0\n"},
        {"the calculation unit", "UPDATE [ysdek] SET unitcode = 1 WHERE denumber = '1-1'", "1-1|土方|m3|m\n",
         "1-1|土方|m3|1|1.0.0\n"},
        {"the number, to the one typed", "UPDATE [ysdek] SET denumber = '1-2' WHERE denumber = '1-1'",
         "1-2|土方|m3|m3\n", "1-2|土方|m3|3|1.0.0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}}, {{"1-1", "土方", "m3", "3", "1.0.0"}});
        Robot::Message told;
        std::string listAfter;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            SelectChapter(r, main, {"第一章"});
            r.SelectListRows(main.list, {0});
            r.Click(main.window, ids::kModify);
            HWND editor = WaitEditor(r);
            library.Exec(c.behind);
            Fill(r, editor, {"1-2", "A改的", "m3", "m3"});
            r.Click(editor, IDOK);
            told = r.Answer();
            r.WaitUntil([&] { return r.Windows("#32770").size() == 1; }, "only the window left");
            listAfter = ListOutline(main.list);
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_STREQ(told.text, kQuotaGone);
        EXPECT_EQ(told.icon, static_cast<UINT>(MB_ICONSTOP));
        EXPECT_EQ(listAfter, c.listAfter);
        EXPECT_EQ(StoredOutline(library), c.stored);
    }
}

TEST(StaleRows, ARenameOfAChapterAnotherProgramRenamedIsRefusedAndShowsTheStoredName) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}});
    Robot::Message told;
    std::string outline;
    std::string error = chapter_steps::WithTree(library, [&](Robot& r, HWND tree) {
        r.SelectTreeItem(tree, chapter_steps::Item(tree, {"第二章"}));
        r.PressKey(tree, VK_F2);
        HWND dialog = chapter_steps::TypeName(r, "A的名", "修改章节");
        (void)dialog;
        library.Exec("UPDATE [index] SET suraname = 'B的名' WHERE sura = '2.0.0'");
        r.Answer(IDOK);  // 确定修改该章节吗？
        told = r.Answer();
        // The other program's change is reloaded once the window is active
        // again, and the tree is rebuilt: what the user is left with counts.
        r.WaitUntil([&] { return (outline = Robot::TreeOutline(tree)) == "第一章\nB的名\n"; }, "the stored name in the tree");
    });
    EXPECT_EQ(error, "");
    EXPECT_STREQ(told.text, kChapterGone);
    EXPECT_EQ(outline, "第一章\nB的名\n");
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE suraname = 'B的名'"), 1);
}

// A number is unique in the library: a modify may not take one another item
// carries, as add and copy may not. The dialog comes back with what was typed.
TEST(StaleRows, AModifyToANumberAnotherItemCarriesIsRefusedAsADuplicate) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                    {{"1-1", "甲", "m", "1", "1.0.0"}, {"1-2", "乙", "m", "1", "1.0.0"}, {"2-1", "丙", "m", "1", "2.0.0"}});
    std::string before = StoredOutline(library);
    std::vector<std::string> told;
    Fields shownAgain;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        int row = ListOutline(main.list).find("1-2") == 0 ? 0 : 1;
        r.SelectListRows(main.list, {row});
        r.Click(main.window, ids::kModify);
        for (const char* taken : {"1-1", "2-1"}) {
            HWND editor = WaitEditor(r);
            Fill(r, editor, {taken, "乙", "m", "m"});
            r.Click(editor, IDOK);
            told.push_back(std::string(r.Answer().text));
        }
        HWND editor = WaitEditor(r);
        shownAgain = Read(r, editor);
        // Its own number is no duplicate.
        Fill(r, editor, {"1-2", "乙改", "m", "m"});
        ConfirmAccepted(r, editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(told, (std::vector<std::string>{"定额编号重复！", "定额编号重复！"}));
    EXPECT_STREQ(shownAgain.number, "2-1");
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE denumber = '1-2' AND fxname = '乙改'"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 3);
}

// Codes stored as numbers in untyped columns of both tables: the list shows
// the chapter's items, and modify and delete find them.
TEST(StaleRows, ItemsOfAChapterWhoseCodeIsStoredAsANumberAreListedChangedAndDeleted) {
    Library library({{"1.0.0", "第一章"}});
    library.Exec("DROP TABLE [ysdek]; CREATE TABLE [ysdek](id INTEGER PRIMARY KEY AUTOINCREMENT, denumber, fxname, "
                 "danw, unitcode, sura); INSERT INTO [index](sura, suraname) VALUES(5, '数字码'); "
                 "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('5-1', '甲', 'm', 1, 5), "
                 "('5-2', '乙', 'm', 1, 5)");
    std::string listed;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "数字码"});
        listed = ListOutline(main.list);
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kModify);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"5-1", "甲改", "m", "m"});
        ConfirmAccepted(r, editor);
        r.SelectListRows(main.list, {1});
        r.Click(main.window, ids::kDelete);
        r.Answer(IDOK);  // 确认删除该定额
        r.WaitUntil([&] { return Robot::ListCount(main.list) == 1; }, "the deleted row gone");
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_NE(listed.find("5-1|甲|m|m"), std::string::npos) << listed;
    EXPECT_NE(listed.find("5-2|乙|m|m"), std::string::npos) << listed;
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE fxname = '甲改' AND sura = 5"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 1);
}

// A library whose chapter pages cannot all be read: the open check passes
// (it reads the schema only), the tree's read fails midway. The window does
// not open on part of the tree; Creat says it could not, and takes no backup.
TEST(StaleRows, ALibraryWhoseTreeCannotBeReadToTheEndIsToldAndNotShown) {
    Library library;
    std::vector<std::string> codes, names;
    for (int i = 1; i <= 600; ++i) {
        codes.push_back(std::to_string(i) + ".0.0");
        names.push_back("第" + std::to_string(i) + "章，名字加长以占满几页");
    }
    std::vector<fixture::Chapter> chapters;
    for (size_t i = 0; i < codes.size(); ++i) chapters.push_back({codes[i].c_str(), names[i].c_str()});
    library.AddChapters(chapters);
    // With no quota rows, the file's last page is a leaf of the chapter table.
    int lastPage = fixture::PageCount(library.Path());
    ASSERT_GT(lastPage, 4);
    fixture::DamagePage(library.Path(), lastPage);
    Robot::Message told;
    bool windowShown = false;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        told = r.Answer();
        windowShown = !r.Windows("#32770").empty() && ::IsWindowVisible(r.Windows("#32770").front());
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(outcome.result);
    EXPECT_NE(std::string(told.text).find("损坏"), std::string::npos) << told.text;
    EXPECT_FALSE(windowShown);
}

// A chapter whose items meet a damaged page while the list is filled: told,
// and the list shows none of them rather than the first ones as if all.
TEST(StaleRows, AChapterWhoseItemsCannotBeReadToTheEndIsToldAndShowsNone) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}});
    std::vector<std::string> numbers;
    for (int i = 1; i <= 800; ++i) numbers.push_back("2-" + std::to_string(i));
    std::vector<fixture::Quota> quotas;
    for (const std::string& number : numbers)
        quotas.push_back({number.c_str(), "很长的定额名称以占满好几页的数据", "m3", "3", "2.0.0"});
    library.AddQuotas(quotas);
    // The last page of the quota table holds 第二章's last rows; the index,
    // made after them, lets 第一章 (selected as the tree takes the focus) be
    // read without touching it.
    int lastTablePage = fixture::PageCount(library.Path());
    library.Exec("CREATE INDEX ysdek_sura_denumber ON [ysdek](sura, denumber)");
    fixture::DamagePage(library.Path(), lastTablePage);
    std::string text;
    int rows = -1;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        // Posted: the selection's handler shows a message box.
        ::PostMessageA(main.tree, TVM_SELECTITEM, TVGN_CARET,
                       reinterpret_cast<LPARAM>(Robot::FindTreeItem(main.tree, {"第二章"})));
        text = std::string(r.Answer().text);
        rows = Robot::ListCount(main.list);
        CloseMain(r, main);
        r.Answer(IDOK);  // the backup refuses a damaged library and says so
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(text.rfind("定额库文件已损坏", 0), 0u) << text;
    EXPECT_EQ(rows, 0);
}
