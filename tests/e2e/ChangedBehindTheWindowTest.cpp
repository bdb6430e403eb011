// Another program changes the library while the user has a dialog or a
// question of the window open, so the window still shows the file as it was.
// Every change the user makes then is checked against the file in the same
// write transaction that stores it: nothing is stored twice, nothing is
// stored under a row that is gone, and a change that would touch no row is
// refused and told instead of being shown as done. Afterwards the window
// reads the file again and shows what it holds.
#include <gtest/gtest.h>

#include <functional>

#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Chapter;
using fixture::Library;
using fixture::Quota;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
const char kChapterGone[] = "该章节已被其他程序删除或修改，请重新打开定额库。";
const char kQuotaGone[] = "该定额已被其他程序删除或修改，请重新打开定额库。";

std::string StoredChapters(const Library& library) {
    std::string out;
    for (const fixture::StoredChapter& row : library.Chapters())
        out += std::string(row.codeNull ? "<null>" : row.code.GetString()) + " " + row.name.GetString() + "\n";
    return out;
}

// What the user does: the other program changes the file (`behind`) while
// the user's dialog or question is open, as the window then shows nothing
// new; the steps end with the window's answer read, and return it.
using Behind = std::function<void()>;
using UserAction = std::function<Robot::Message(Robot&, HWND tree, const Behind& behind)>;

Robot::Message RenameTo(Robot& r, HWND tree, const std::vector<CString>& on, const char* name, const Behind& behind) {
    r.SelectTreeItem(tree, steps::Item(tree, on));
    r.PressKey(tree, VK_F2);
    r.WaitWindow("修改章节");
    behind();
    steps::TypeName(r, name, "修改章节");
    r.Answer(IDOK);  // 确定修改该章节吗？
    return r.Answer();
}

Robot::Message DeleteChapter(Robot& r, HWND tree, const std::vector<CString>& on, const Behind& behind) {
    r.SelectTreeItem(tree, steps::Item(tree, on));
    r.PressKey(tree, VK_DELETE);
    r.WaitMessageBox();  // 确定删除该章节吗？
    behind();
    r.Answer(IDOK);
    return r.Answer();
}

Robot::Message AddByMenu(Robot& r, HWND tree, const std::vector<CString>& on, int command, const char* name,
                         const Behind& behind) {
    steps::Choose(r, tree, on, command);
    r.WaitWindow("编辑章节");
    behind();
    steps::TypeName(r, name);
    return r.Answer();
}

// Once its message has been answered the window reads the file again and
// shows what it holds: waits for that outline and returns the last one seen.
template <class Outline>
std::string ShownOnceReadAgain(Robot& r, const std::string& expected, Outline outline) {
    std::string shown;
    try {
        r.WaitUntil([&] { return (shown = outline()) == expected; }, "the file's rows shown", 3000);
    } catch (const robot::RobotTimeout&) {
    }
    return shown;
}
}  // namespace

// Each case: the library, what the other program does once the window is
// open, what the user then does, the answer, and the rows the file must hold.
TEST(ChangedBehindTheWindow, AChapterChangeOnARowThatIsGoneIsRefusedAndTold) {
    struct Case {
        const char* what;
        std::vector<Chapter> rows;
        const char* behind;
        UserAction act;
        const char* text;
        const char* caption;
        UINT icon;
        const char* stored;
        const char* shownAfter;  // the tree once read again
    };
    const Case cases[] = {
        {"rename a chapter another program deleted", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "DELETE FROM [index] WHERE sura = '2.0.0'",
         [](Robot& r, HWND tree, const Behind& b) { return RenameTo(r, tree, {"c2"}, "新名", b); }, kChapterGone, "提示",
         MB_ICONSTOP, "1.0.0 c1\n", "c1\n"},
        {"delete a chapter another program deleted", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "DELETE FROM [index] WHERE sura = '2.0.0'",
         [](Robot& r, HWND tree, const Behind& b) { return DeleteChapter(r, tree, {"c2"}, b); }, kChapterGone, "提示", MB_ICONSTOP,
         "1.0.0 c1\n", "c1\n"},
        {"rename a chapter whose row another program gave another code", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "UPDATE [index] SET sura = '3.0.0' WHERE sura = '2.0.0'",
         [](Robot& r, HWND tree, const Behind& b) { return RenameTo(r, tree, {"c2"}, "新名", b); }, kChapterGone, "提示",
         MB_ICONSTOP, "1.0.0 c1\n3.0.0 c2\n", "c1\nc2\n"},
        {"add a section next to a section another program deleted", {{"1.0.0", "c1"}, {"1.1.0", "s11"}},
         "DELETE FROM [index] WHERE sura = '1.1.0'",
         [](Robot& r, HWND tree, const Behind& b) { return AddByMenu(r, tree, {"c1", "s11"}, ids::kMenuAddChapter, "新节", b); },
         kChapterGone, "提示", MB_ICONSTOP, "1.0.0 c1\n", "c1\n"},
        {"add a sub-chapter under a chapter another program deleted", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "DELETE FROM [index] WHERE sura = '2.0.0'",
         [](Robot& r, HWND tree, const Behind& b) { return AddByMenu(r, tree, {"c2"}, ids::kMenuAddSubChapter, "新节", b); },
         kChapterGone, "提示", MB_ICONSTOP, "1.0.0 c1\n", "c1\n"},
        {"delete a chapter under which another program added a section", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "INSERT INTO [index](sura, suraname) VALUES('2.1.0', 'B的节')",
         [](Robot& r, HWND tree, const Behind& b) { return DeleteChapter(r, tree, {"c2"}, b); },
         "存在节或定额条目,不能删除该章节!", "提示", MB_ICONSTOP, "1.0.0 c1\n2.0.0 c2\n2.1.0 B的节\n", "c1\nc2\n  B的节\n"},
        {"delete a section under which another program added a sub-section",
         {{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"2.0.0", "c2"}},
         "DELETE FROM [index] WHERE sura = '2.0.0'; INSERT INTO [index](sura, suraname) VALUES('1.1.1', 'B的子目')",
         [](Robot& r, HWND tree, const Behind& b) { return DeleteChapter(r, tree, {"c1", "s11"}, b); },
         "存在节或定额条目,不能删除该章节!", "提示", MB_ICONSTOP, "1.0.0 c1\n1.1.0 s11\n1.1.1 B的子目\n",
         "c1\n  s11\n    B的子目\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        library.AddChapters(c.rows);
        std::string outlineBefore, outlineTold, outlineAfter;
        Robot::Message told;
        bool noOtherMessage = false;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            outlineBefore = Robot::TreeOutline(tree);
            told = c.act(r, tree, [&] {
                library.Exec(c.behind);
                outlineTold = Robot::TreeOutline(tree);  // nothing read while the user's dialog is open
            });
            noOtherMessage = r.NoOtherDialog(::GetParent(tree));
            outlineAfter = ShownOnceReadAgain(r, c.shownAfter, [&] { return Robot::TreeOutline(tree); });
        });
        EXPECT_EQ(error, "");
        EXPECT_STREQ(told.text, c.text);
        EXPECT_STREQ(told.caption, c.caption);
        EXPECT_EQ(told.icon, c.icon);
        EXPECT_TRUE(noOtherMessage);
        EXPECT_EQ(outlineTold, outlineBefore);
        EXPECT_EQ(outlineAfter, c.shownAfter);  // nothing shown that is not stored
        EXPECT_EQ(StoredChapters(library), c.stored);
    }
}

// New codes are chosen from what the file holds at the moment of storing,
// not from what the tree showed when it was loaded.
TEST(ChangedBehindTheWindow, ANewChapterNeverTakesACodeAnotherProgramStoredMeanwhile) {
    struct Case {
        const char* what;
        std::vector<Chapter> rows;
        const char* behind;
        std::vector<CString> on;
        int command;
        const char* stored;
    };
    const Case cases[] = {
        {"a chapter", {{"1.0.0", "c1"}, {"2.0.0", "c2"}, {"3.0.0", "c3"}},
         "INSERT INTO [index](sura, suraname) VALUES('4.0.0', 'B的章')", {"c1"}, ids::kMenuAddChapter,
         "1.0.0 c1\n2.0.0 c2\n3.0.0 c3\n4.0.0 B的章\n5.0.0 A的\n"},
        {"a section", {{"1.0.0", "c1"}, {"1.1.0", "s11"}},
         "INSERT INTO [index](sura, suraname) VALUES('1.2.0', 'B的节')", {"c1", "s11"}, ids::kMenuAddChapter,
         "1.0.0 c1\n1.1.0 s11\n1.3.0 A的\n1.2.0 B的节\n"},
        {"a first section", {{"1.0.0", "c1"}, {"2.0.0", "c2"}},
         "INSERT INTO [index](sura, suraname) VALUES('2.1.0', 'B的节')", {"c2"}, ids::kMenuAddSubChapter,
         "1.0.0 c1\n2.0.0 c2\n2.2.0 A的\n2.1.0 B的节\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        library.AddChapters(c.rows);
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            steps::Choose(r, tree, c.on, c.command);
            r.WaitWindow("编辑章节");
            library.Exec(c.behind);  // while the user types the name
            steps::TypeName(r, "A的");
            r.Sync();
            EXPECT_TRUE(r.NoOtherDialog(::GetParent(tree)));
        });
        EXPECT_EQ(error, "");
        EXPECT_EQ(StoredChapters(library), c.stored);
    }
}

TEST(ChangedBehindTheWindow, AQuotaChangeOnARowThatIsGoneIsRefusedAndTold) {
    using namespace quota_steps;
    struct Case {
        const char* what;
        const char* behind;
        int button;
        const char* text;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"add under a chapter another program deleted", "DELETE FROM [index] WHERE sura = '1.0.0'", ids::kAdd,
         kChapterGone, "1-1|土方|m3|2|1.0.0\n"},
        {"modify an item another program deleted", "DELETE FROM [ysdek] WHERE denumber = '1-1'", ids::kModify,
         kQuotaGone, ""},
        {"modify an item another program moved to another chapter",
         "UPDATE [ysdek] SET sura = '2.0.0' WHERE denumber = '1-1'", ids::kModify, kQuotaGone, "1-1|土方|m3|2|2.0.0\n"},
        {"delete an item another program deleted", "DELETE FROM [ysdek] WHERE denumber = '1-1'", ids::kDelete,
         kQuotaGone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}}, {{"1-1", "土方", "m3", "2", "1.0.0"}});
        std::string listBefore, listTold, listAfter;
        Robot::Message told;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            SelectChapter(r, main, {"第一章"});
            r.SelectListRows(main.list, {0});
            listBefore = ListOutline(main.list);
            r.Click(main.window, c.button);
            // The other program changes the file while the user's dialog or question is open.
            if (c.button == ids::kDelete) {
                r.WaitMessageBox();  // 确认删除该定额
                library.Exec(c.behind);
                listTold = ListOutline(main.list);
                r.Answer(IDOK);
            } else {
                HWND editor = WaitEditor(r);
                library.Exec(c.behind);
                listTold = ListOutline(main.list);
                Fill(r, editor, {"1-2", "土方二", "m3", "m3"});
                r.Click(editor, IDOK);
            }
            told = r.Answer();
            EXPECT_TRUE(r.NoOtherDialog(main.window));
            // Read again, the item is no longer in the chapter shown (or the chapter has gone).
            listAfter = ShownOnceReadAgain(r, "", [&] { return ListOutline(main.list); });
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_STREQ(told.text, c.text);
        EXPECT_STREQ(told.caption, "提示");
        EXPECT_EQ(told.icon, static_cast<UINT>(MB_ICONSTOP));
        EXPECT_EQ(listTold, listBefore);
        EXPECT_EQ(listAfter, "");
        EXPECT_EQ(StoredOutline(library), c.storedAfter);
    }
}

// The duplicate check and the insert are one transaction: a number another
// program stored after the window opened is refused, and the dialog comes
// back with what was typed.
TEST(ChangedBehindTheWindow, ANumberAnotherProgramStoredMeanwhileIsRefusedAsADuplicate) {
    using namespace quota_steps;
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}});
    Robot::Message told;
    Fields shownAgain;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        library.Exec("INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('9-9', 'B的', 'm', 1, '2.0.0')");
        Fill(r, editor, {"9-9", "A的", "m", "m"});
        r.Click(editor, IDOK);
        told = r.Answer();
        editor = WaitEditor(r);
        shownAgain = Read(r, editor);
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(told.text, "定额编号重复！");
    EXPECT_EQ(Joined(shownAgain), "9-9|A的|m|m");
    EXPECT_EQ(StoredOutline(library), "9-9|B的|m|1|2.0.0\n");
}

// Another program's ordered insertion gives the rows behind its new row new
// keys. They are still the same chapters (a chapter is named by its code):
// the window goes on renaming, filling and deleting them.
TEST(ChangedBehindTheWindow, RowsAnotherProgramMovedToNewKeysStayTheSameChapters) {
    using namespace quota_steps;
    Library library({{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"2.0.0", "c2"}, {"3.0.0", "c3"}});
    const char moveBehind[] =
        "INSERT INTO [index](sura, suraname) VALUES('1.2.0', 'B的节'); "
        "INSERT INTO [index](sura, suraname) SELECT sura, suraname FROM [index] WHERE id > 2 AND id <= 4 ORDER BY id; "
        "DELETE FROM [index] WHERE id > 2 AND id <= 4";
    Robot::Message renamed, deleted;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        r.SelectTreeItem(main.tree, steps::Item(main.tree, {"c2"}));
        r.PressKey(main.tree, VK_F2);
        r.WaitWindow("修改章节");
        library.Exec(moveBehind);  // while the window still shows the old keys
        steps::TypeName(r, "第二章", "修改章节");
        renamed = r.Answer(IDOK);  // 确定修改该章节吗？
        r.Sync();
        EXPECT_TRUE(r.NoOtherDialog(main.window));
        SelectChapter(r, main, {"第二章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"2-1", "二的", "m", "m"});
        ConfirmAccepted(r, editor);
        EXPECT_TRUE(r.NoOtherDialog(main.window));
        r.SelectTreeItem(main.tree, steps::Item(main.tree, {"c3"}));
        r.PressKey(main.tree, VK_DELETE);
        deleted = r.Answer(IDOK);  // 确定删除该章节吗？
        r.Sync();
        EXPECT_TRUE(r.NoOtherDialog(main.window));
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(renamed.text, "确定修改该章节吗？");
    EXPECT_STREQ(deleted.text, "确定删除该章节吗？");
    EXPECT_EQ(StoredChapters(library), "1.0.0 c1\n1.1.0 s11\n1.2.0 B的节\n2.0.0 第二章\n");
    EXPECT_EQ(StoredOutline(library), "2-1|二的|m|1|2.0.0\n");
}
