// Text typed into the name and quota dialogs as a keyboard and an input
// method deliver it: UTF-16 characters through the window's own message
// loop. The library file holds exactly what was typed; text GBK cannot hold
// is refused as before.
#include <gtest/gtest.h>

#include <string>

#include "../support/Keyboard.h"
#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using keyboard::Typing;
using robot::Robot;

namespace {
const char kUnrepresentable[] = "输入的文字中有本系统不能保存的字符（例如表情符号或部分生僻字），请修改后再确定。";
const char kAddBadUnit[] = "计算单位不合法,\n请使用下拉菜单中的单位！";

const Typing kTypings[] = {Typing::PostedChars, Typing::SentInput, Typing::InputMethod};

std::string Utf8(const std::wstring& text) {
    int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], length, nullptr, nullptr);
    return out;
}

// A stored GBK text in UTF-8, so that a failure prints it readably.
std::string Utf8(const CString& text) { return Utf8(text.ToUtf16()); }

// The dialog a chapter command opens, and how the user gets there.
enum class ChapterDialog { NewName, Rename };

HWND OpenChapterDialog(Robot& r, const quota_steps::MainParts& main, ChapterDialog which) {
    if (which == ChapterDialog::Rename) {
        r.SelectTreeItem(main.tree, Robot::Root(main.tree));
        r.PressKey(main.tree, VK_F2);
        return r.WaitWindow("修改章节");
    }
    chapter_steps::Choose(r, main.tree, {"第一章"}, ids::kMenuAddChapter);
    return r.WaitWindow("编辑章节");
}

const char* NameOf(ChapterDialog which) { return which == ChapterDialog::Rename ? "rename" : "new chapter name"; }
}  // namespace

TEST(TypedText, ChapterNamesAreStoredAsTyped) {
    ASSERT_EQ(::GetACP(), 936u);
    struct Case {
        ChapterDialog dialog;
        const wchar_t* typed;
        const char* stored;  // the name the library must hold in the new or renamed row
    };
    const Case cases[] = {
        {ChapterDialog::NewName, L"第二章 土石方工程（一）", "第二章 土石方工程（一）"},
        {ChapterDialog::Rename, L"第一章 建筑工程·甲", "第一章 建筑工程·甲"},
    };
    for (Typing typing : kTypings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(keyboard::NameOf(typing)) + ", " + NameOf(c.dialog));
            Library library({{"1.0.0", "第一章"}});
            std::wstring shown;
            CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
                quota_steps::MainParts main = quota_steps::OpenMain(r);
                HWND dialog = OpenChapterDialog(r, main, c.dialog);
                keyboard::TypeInto(r, dialog, ids::kNameEdit, c.typed, typing);
                shown = keyboard::FieldText(dialog, ids::kNameEdit);
                r.Click(dialog, IDOK);
                r.WaitGone(dialog);
                if (c.dialog == ChapterDialog::Rename) r.Answer(IDOK);  // 确定修改该章节吗？
                r.Sync();
                quota_steps::CloseMain(r, main);
            });
            EXPECT_EQ(outcome.robotError, "");
            EXPECT_EQ(Utf8(shown), Utf8(c.typed));
            std::vector<fixture::StoredChapter> rows = library.Chapters();
            const fixture::StoredChapter& changed = rows.back();  // the renamed first row, or the added one
            EXPECT_EQ(rows.size(), c.dialog == ChapterDialog::Rename ? 1u : 2u);
            EXPECT_EQ(Utf8(changed.name), Utf8(CString(c.stored).ToUtf16()));
        }
    }
}

// Every field of the quota edit dialog, the edit fields of both combo boxes
// among them: a Chinese calculation unit arrives whole and is refused by the
// unit check, the unit from the list is then stored by its code.
TEST(TypedText, QuotaFieldsAreStoredAsTyped) {
    for (Typing typing : kTypings) {
        SCOPED_TRACE(keyboard::NameOf(typing));
        Library library({{"1.0.0", "第一章"}});
        Robot::Message told;
        std::wstring calcUnitShown;
        std::wstring shown[4];
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            quota_steps::MainParts main = quota_steps::OpenMain(r);
            quota_steps::SelectChapter(r, main, {"第一章"});
            r.Click(main.window, ids::kAdd);
            HWND editor = quota_steps::WaitEditor(r);
            keyboard::TypeInto(r, editor, ids::kNumber, L"定-1", typing);
            keyboard::TypeInto(r, editor, ids::kName, L"人工挖土方（三类土）", typing);
            keyboard::TypeInto(r, editor, ids::kUnit, L"立方米", typing);
            keyboard::TypeInto(r, editor, ids::kCalcUnit, L"立方米", typing);
            r.Click(editor, IDOK);
            told = r.Answer();
            editor = quota_steps::WaitEditor(r);
            calcUnitShown = keyboard::FieldText(editor, ids::kCalcUnit);
            keyboard::TypeInto(r, editor, ids::kCalcUnit, L"10m3", typing);
            const int fields[4] = {ids::kNumber, ids::kName, ids::kUnit, ids::kCalcUnit};
            for (int i = 0; i < 4; ++i) shown[i] = keyboard::FieldText(editor, fields[i]);
            quota_steps::ConfirmAccepted(r, editor);
            quota_steps::CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_STREQ(told.text, kAddBadUnit);
        EXPECT_EQ(Utf8(calcUnitShown), Utf8(std::wstring(L"立方米")));
        EXPECT_EQ(Utf8(shown[0] + L"|" + shown[1] + L"|" + shown[2] + L"|" + shown[3]),
                  Utf8(std::wstring(L"定-1|人工挖土方（三类土）|立方米|10m3")));
        EXPECT_EQ(Utf8(CString(quota_steps::StoredOutline(library).c_str()).ToUtf16()),
                  Utf8(std::wstring(L"定-1|人工挖土方（三类土）|立方米|30|1.0.0\n")));
    }
}

TEST(TypedText, TypedTextGbkCannotHoldIsRefusedAndShownAsTyped) {
    struct Case {
        const char* what;
        const char* dialog;  // caption of the dialog the command opens
        int field;
        const wchar_t* typed;
    };
    const Case cases[] = {
        {"new chapter name", "编辑章节", ids::kNameEdit, L"表情\U0001F600"},
        {"chapter rename", "修改章节", ids::kNameEdit, L"\U00020000野家"},
        {"quota name", "定额编辑", ids::kName, L"挖土方\U0001F600"},
    };
    for (Typing typing : kTypings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(keyboard::NameOf(typing)) + ", " + c.what);
            Library library({{"1.0.0", "第一章"}});
            std::string before = library.FileBytes();
            Robot::Message told;
            std::wstring shownAgain;
            CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
                quota_steps::MainParts main = quota_steps::OpenMain(r);
                quota_steps::SelectChapter(r, main, {"第一章"});
                const bool quotaDialog = std::string(c.dialog) == "定额编辑";
                if (quotaDialog) r.Click(main.window, ids::kAdd);
                else if (std::string(c.dialog) == "修改章节") r.PressKey(main.tree, VK_F2);
                else chapter_steps::Choose(r, main.tree, {"第一章"}, ids::kMenuAddChapter);
                HWND dialog = r.WaitWindow(c.dialog);
                if (quotaDialog) quota_steps::Fill(r, dialog, {"1-1", "挖土方", "m3", "m3"});
                keyboard::TypeInto(r, dialog, c.field, c.typed, typing);
                r.Click(dialog, IDOK);
                told = r.Answer();
                dialog = r.WaitWindow(c.dialog);
                shownAgain = keyboard::FieldText(dialog, c.field);
                r.Click(dialog, IDCANCEL);
                r.WaitGone(dialog);
                quota_steps::CloseMain(r, main);
            });
            EXPECT_EQ(outcome.robotError, "");
            EXPECT_STREQ(told.text, kUnrepresentable);
            EXPECT_EQ(Utf8(shownAgain), Utf8(std::wstring(c.typed)));
            EXPECT_TRUE(library.FileBytes() == before);  // nothing was written
        }
    }
}
