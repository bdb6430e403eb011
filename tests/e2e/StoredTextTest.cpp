// Text the library's GBK text cannot hold, and rows found by their key.
// Typed characters the code page lacks are refused before anything is
// stored, and the dialog comes back with the text as typed; a stored text the
// window can only show with '?' is written back only when it is retyped.
#include <gtest/gtest.h>

#include <functional>

#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
const char kUnrepresentable[] = "输入的文字中有本系统不能保存的字符（例如表情符号或部分生僻字），请修改后再确定。";

void TypeWide(HWND dialog, int id, const wchar_t* text) {
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::wstring WideText(HWND dialog, int id) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(::GetDlgItem(dialog, id), buffer, 256);
    return buffer;
}
}  // namespace

TEST(StoredText, TypedCharactersGbkCannotHoldAreRefusedAndComeBackAsTyped) {
    struct Case {
        const char* what;
        const char* dialog;  // caption of the dialog the command opens
        int field;
        const wchar_t* typed;
    };
    const Case cases[] = {
        {"new chapter name", "编辑章节", ids::kNameEdit, L"表情\U0001F600"},
        {"chapter rename", "修改章节", ids::kNameEdit, L"\U00020BB7野家"},
        {"quota name", "定额编辑", ids::kName, L"挖土方\U0001F600"},
        {"quota unit", "定额编辑", ids::kUnit, L"个\U0001F600"},
        {"quota number", "定额编辑", ids::kNumber, L"1-\U00020000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}});
        std::string before = library.FileBytes();
        Robot::Message told;
        std::wstring shownAgain;
        bool noOtherMessage = false;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            quota_steps::MainParts main = quota_steps::OpenMain(r);
            quota_steps::SelectChapter(r, main, {"第一章"});
            // The chapter name field and the quota number field share an id:
            // the dialog tells the cases apart.
            const bool quotaDialog = std::string(c.dialog) == "定额编辑";
            if (quotaDialog) {
                r.Click(main.window, ids::kAdd);
            } else if (std::string(c.dialog) == "修改章节") {
                r.PressKey(main.tree, VK_F2);
            } else {
                steps::Choose(r, main.tree, {"第一章"}, ids::kMenuAddChapter);
            }
            HWND dialog = r.WaitWindow(c.dialog);
            if (quotaDialog) quota_steps::Fill(r, dialog, {"1-1", "挖土方", "m3", "m3"});
            TypeWide(dialog, c.field, c.typed);
            r.Click(dialog, IDOK);
            told = r.Answer();
            dialog = r.WaitWindow(c.dialog);
            shownAgain = WideText(dialog, c.field);
            r.Click(dialog, IDCANCEL);
            r.WaitGone(dialog);
            noOtherMessage = r.NoOtherDialog(main.window);
            quota_steps::CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_STREQ(told.text, kUnrepresentable);
        EXPECT_STREQ(told.caption, "提示");
        EXPECT_TRUE(shownAgain == c.typed);
        EXPECT_TRUE(noOtherMessage);
        EXPECT_TRUE(library.FileBytes() == before);  // nothing was written
    }
}

TEST(StoredText, ModifyKeepsAStoredTextItCanOnlyShowWithQuestionMarks) {
    using namespace quota_steps;
    Library library({{"1.0.0", "第一章"}}, {{"1-1", "体积", "m", "1", "1.0.0"}});
    // m³ and 𠮷 have no GBK code.
    library.Exec("UPDATE [ysdek] SET fxname = '体积m' || char(179) || char(134071)");
    std::string shown;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {0});
        shown = ListOutline(main.list);
        r.Click(main.window, ids::kModify);
        HWND editor = WaitEditor(r);
        r.SetItemText(editor, ids::kUnit, "m2");  // only the quota unit changes
        ConfirmAccepted(r, editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(shown, "1-1|体积m3??|m|m\n");  // the code page's best fit for ³, '?' for 𠮷
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE fxname = '体积m' || char(179) || char(134071) AND danw = 'm2'"), 1);
}

TEST(StoredText, RenameKeepsAStoredNameItCanOnlyShowWithQuestionMarks) {
    Library library({{"1.0.0", "第一章"}});
    library.Exec("UPDATE [index] SET suraname = '第一章m' || char(179)");
    bool noMessage = false;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        r.SelectTreeItem(tree, Robot::Root(tree));
        r.PressKey(tree, VK_F2);
        HWND dialog = r.WaitWindow("修改章节");
        r.Click(dialog, IDOK);  // the name as shown, not retyped
        r.WaitGone(dialog);
        noMessage = r.NoOtherDialog(::GetParent(tree));
    });
    EXPECT_EQ(error, "");
    EXPECT_TRUE(noMessage);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE suraname = '第一章m' || char(179)"), 1);
}

// A library this module did not write: two rows with one code, a number
// holding a NUL, a code stored as a number. Each command changes the row the
// user chose, and only that row.
TEST(StoredText, CommandsActOnTheRowTheyShowByItsKey) {
    struct Case {
        const char* what;
        const char* setup;
        std::function<void(Robot&, HWND window, HWND tree, HWND list)> act;
        const char* count;  // a query that must give 1 afterwards
    };
    const Case cases[] = {
        {"rename one of two rows with one code", "INSERT INTO [index](sura, suraname) VALUES('2.0.0', '第二章重码')",
         [](Robot& r, HWND, HWND tree, HWND) {
             r.SelectTreeItem(tree, steps::Item(tree, {"第二章重码"}));
             r.PressKey(tree, VK_F2);
             steps::TypeName(r, "改过", "修改章节");
             r.Answer(IDOK);
         },
         "SELECT count(*) = 1 FROM [index] WHERE suraname = '改过' AND EXISTS(SELECT 1 FROM [index] WHERE suraname = '第二章')"},
        {"delete a quota item whose number holds a NUL",
         "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('7' || char(0) || 'x', '带NUL', 'm', 1, '2.0.0')",
         [](Robot& r, HWND window, HWND tree, HWND list) {
             r.SelectTreeItem(tree, steps::Item(tree, {"第二章"}));
             r.Sync();
             r.SelectListRows(list, {0});
             r.Click(window, ids::kDelete);
             r.Answer(IDOK);
         },
         "SELECT count(*) = 0 FROM [ysdek]"},
        {"delete a chapter whose code is stored as a number",
         "CREATE TABLE old AS SELECT * FROM [index]; DROP TABLE [index]; "
         "CREATE TABLE [index](id INTEGER PRIMARY KEY AUTOINCREMENT, sura, suraname); "
         "INSERT INTO [index](sura, suraname) SELECT sura, suraname FROM old; DROP TABLE old; "
         "INSERT INTO [index](sura, suraname) VALUES(5, '数字码')",
         [](Robot& r, HWND, HWND tree, HWND) {
             // "5" ends like a sub-section code: it stands under the chapter stored before it.
             r.SelectTreeItem(tree, steps::Item(tree, {"第二章", "数字码"}));
             r.PressKey(tree, VK_DELETE);
             r.Answer(IDOK);
         },
         "SELECT (SELECT count(*) FROM [index] WHERE suraname = '数字码') = 0 AND (SELECT count(*) FROM [index]) = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}});
        library.Exec(c.setup);
        bool noOtherMessage = false;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            quota_steps::MainParts main = quota_steps::OpenMain(r);
            c.act(r, main.window, main.tree, main.list);
            noOtherMessage = r.NoOtherDialog(main.window);
            quota_steps::CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_TRUE(noOtherMessage);
        EXPECT_EQ(library.Count(c.count), 1);
    }
}
