// Renaming and deleting the selected chapter, from the menu and the keys.
#include <gtest/gtest.h>

#include "ChapterSteps.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
// All four parts of a message box are compared with EXPECT, so one wrong part does not hide the
// others. Callers pass 0 for a box that shows no icon.
void ExpectMessage(const Robot::Message& shown, const char* text, const char* caption, UINT icon, bool hasCancel) {
    EXPECT_STREQ(shown.text, text);
    EXPECT_STREQ(shown.caption, caption);
    EXPECT_EQ(shown.icon, icon);
    EXPECT_EQ(shown.hasCancel, hasCancel);
}
}  // namespace

// The two keys and the two menu commands have to end in the same pair of messages, the rename one
// and the delete one.
TEST(ChapterRename, KeysAndCommandsWithoutASelectionAskForOne) {
    Library library({{"1.0.0", "第1章"}});
    std::vector<Robot::Message> shown;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        for (UINT key : {VK_F2, VK_DELETE}) {
            // The selection is cleared before every attempt, because the tree may select its first
            // item when it gets the focus back after a message box closes.
            steps::ClearSelection(r, tree);
            r.PressKey(tree, key);
            shown.push_back(r.Answer());
        }
        // The command is posted, not sent: a sent message would hold the robot until the message
        // box closed, and the robot is the one that has to close it.
        steps::ClearSelection(r, tree);
        ::PostMessageA(::GetParent(tree), WM_COMMAND, 3024, 0);
        shown.push_back(r.Answer());
        steps::ClearSelection(r, tree);
        ::PostMessageA(::GetParent(tree), WM_COMMAND, 3011, 0);
        shown.push_back(r.Answer());
    });
    EXPECT_EQ(error, "");
    // The checks below index four messages, so a shorter list has to stop the test first.
    ASSERT_EQ(shown.size(), 4u);
    ExpectMessage(shown[0], "请选择要修改的章节！", "定额库", 0, false);
    ExpectMessage(shown[1], "请选择要删除的位置！", "定额库", 0, false);
    ExpectMessage(shown[2], "请选择要修改的章节！", "定额库", 0, false);
    ExpectMessage(shown[3], "请选择要删除的位置！", "定额库", 0, false);
    EXPECT_EQ(library.ChapterCodes(), std::vector<std::string>{"1.0.0"});
}

// The rename dialog shows the current name selected, comes back for a blank
// name with it selected, and stores the name exactly as typed after the
// confirmation; cancelling anywhere changes nothing.
TEST(ChapterRename, StoresTheTypedNameAfterConfirmation) {
    // The quotes, the semicolon and the comment dashes would break a statement built by joining
    // strings, and the outer spaces would reveal trimming.
    const char* tricky = " 5'号\"; DROP TABLE [index]; -- ";
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "第2章"}});
    std::vector<std::string> shownTexts;
    bool allSelected = true;
    Robot::Message confirm;
    CString labelAfterCancel, labelAfterRename;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        // Records the text a rename dialog opens with and whether all of it is selected. It runs
        // before anything is typed, and one dialog that fails the selection check keeps
        // allSelected false for good.
        auto look = [&](HWND dialog) {
            HWND edit = ::GetDlgItem(dialog, ids::kNameEdit);
            CString text = Robot::Text(edit);
            shownTexts.push_back(text.GetString());
            DWORD start = 0, end = 0;
            ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            // The end of the selection is one past its last character, so a full selection runs
            // from 0 to the character count.
            allSelected = allSelected && start == 0 && static_cast<int>(end) == text.CharCount();
        };
        // Menu, blank name, then a name, then Cancel at the confirmation.
        steps::Choose(r, tree, {"第1章", "第1.1节"}, ids::kMenuRename);
        look(r.WaitWindow("修改章节"));
        // TypeName waits until the dialog is gone, so the wait after it finds the dialog that came
        // back and not the one just closed.
        steps::TypeName(r, "   ", "修改章节");
        look(r.WaitWindow("修改章节"));
        steps::TypeName(r, "不存", "修改章节");
        // Cancel here is at the confirmation, after a valid name was accepted by the dialog.
        r.Answer(IDCANCEL);
        r.NoOtherDialog(::GetParent(tree));
        labelAfterCancel = steps::SelectedLabel(tree);
        // F2, Cancel in the dialog.
        r.PressKey(tree, VK_F2);
        // This time the cancel is in the name dialog itself, so no confirmation has to be
        // answered.
        HWND dialog = r.WaitWindow("修改章节");
        r.Click(dialog, IDCANCEL);
        r.WaitGone(dialog);
        // F2, the tricky name, OK.
        r.PressKey(tree, VK_F2);
        // The old name shown here proves that neither cancel changed it.
        look(r.WaitWindow("修改章节"));
        steps::TypeName(r, tricky, "修改章节");
        confirm = r.Answer(IDOK);
        r.Sync();
        labelAfterRename = steps::SelectedLabel(tree);
    });
    EXPECT_EQ(error, "");
    // One text for each call of look: the stored name, the blank one as it was typed, and the
    // stored name again after both cancels. The dialog cancelled after F2 is not recorded.
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"第1.1节", "   ", "第1.1节"}));
    EXPECT_TRUE(allSelected);
    EXPECT_STREQ(labelAfterCancel, "第1.1节");
    ExpectMessage(confirm, "确定修改该章节吗？", "修改", MB_ICONQUESTION, true);
    EXPECT_STREQ(labelAfterRename, tricky);
    // Read from the library after the window has closed, so this checks what was stored and not
    // only the label. The neighbours are compared as well, to show that the update touched one
    // row.
    std::vector<fixture::StoredChapter> rows = library.Chapters();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[1].code, "1.1.0");
    EXPECT_STREQ(rows[1].name, tricky);
    EXPECT_STREQ(rows[0].name, "第1章");
    EXPECT_STREQ(rows[2].name, "第2章");
}

TEST(ChapterRename, AFailedUpdateKeepsTheLabelAndSaysWhy) {
    fixture::Options options;
    // The constraint makes the database refuse the update: 第1章 has three characters and fits, the
    // new name has nine and does not.
    options.chapterExtra = ", CHECK (length(suraname) <= 6)";
    Library library({{"1.0.0", "第1章"}}, {}, options);
    Robot::Message shown;
    CString label;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        steps::Choose(r, tree, {"第1章"}, ids::kMenuRename);
        steps::TypeName(r, "一个太长的章节名称", "修改章节");
        // The first box is the confirmation; the next one carries the failure.
        r.Answer(IDOK);
        shown = r.Answer();
        // The item is looked up by its old label, so a tree that already showed the new name would
        // end in a robot error.
        label = Robot::TreeText(tree, steps::Item(tree, {"第1章"}));
    });
    EXPECT_EQ(error, "");
    ExpectMessage(shown, "定额库拒绝了这项修改（违反约束），修改未保存。\nCHECK constraint failed: length(suraname) <= 6", "Quarnvale", 0, false);
    EXPECT_STREQ(label, "第1章");
    EXPECT_STREQ(library.Chapters()[0].name, "第1章");
}

TEST(ChapterDelete, RefusedWithSubItemsOrQuotaRows) {
    // Each refused item has its own obstacle: 1.0.0 holds a section, 1.1.0 holds a sub-section,
    // and 2.0.0 holds no chapters but has the quota row 2-1.
    Library library({{"1.0.0", "有节的章"}, {"1.1.0", "有子目的节"}, {"1.1.1", "空子目"}, {"2.0.0", "有定额的章"}},
                    {{"2-1", "挖土", "m3", "3", "2.0.0"}});
    std::vector<Robot::Message> shown;
    bool noConfirmation = true;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        // The first element spells out its type because the loop's list type is deduced from it;
        // the bare braces after it could not supply one.
        for (std::vector<CString> item : {std::vector<CString>{"有节的章"}, {"有节的章", "有子目的节"}, {"有定额的章"}}) {
            steps::Choose(r, tree, item, ids::kMenuDelete);
            // The refusal takes the place of the confirmation, so there is one box to answer for
            // each item.
            shown.push_back(r.Answer());
        }
        noConfirmation = r.NoOtherDialog(::GetParent(tree));
    });
    EXPECT_EQ(error, "");
    ASSERT_EQ(shown.size(), 3u);
    for (const Robot::Message& message : shown)
        ExpectMessage(message, "存在节或定额条目,不能删除该章节!", "提示", MB_ICONSTOP, false);
    EXPECT_TRUE(noConfirmation);
    EXPECT_EQ(library.ChapterCodes().size(), 4u);
}

// Deleting a leaf from the middle: only its rows go, the siblings keep
// their codes (a gap stays); Cancel keeps everything; the Delete key works.
TEST(ChapterDelete, RemovesALeafAfterConfirmation) {
    // Two rows share the code 1.2.0, the second of them stored last. Deleting by code alone would
    // take both.
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"1.2.0", "第1.2节"}, {"1.3.0", "第1.3节"}, {"1.2.0", "第1.2节重码"}});
    Robot::Message cancelled, confirmed;
    std::string outline;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        steps::Choose(r, tree, {"第1章", "第1.2节"}, ids::kMenuDelete);
        cancelled = r.Answer(IDCANCEL);
        r.NoOtherDialog(::GetParent(tree));
        // Nothing is selected again: the right-click selected the section and Cancel left it
        // selected, so the key acts on the same item.
        r.PressKey(tree, VK_DELETE);
        confirmed = r.Answer(IDOK);
        r.Sync();
        outline = Robot::TreeOutline(tree);
    });
    EXPECT_EQ(error, "");
    ExpectMessage(cancelled, "确定删除该章节吗？", "删除", MB_ICONQUESTION, true);
    ExpectMessage(confirmed, "确定删除该章节吗？", "删除", MB_ICONQUESTION, true);
    // Only the selected item's own row goes; the other row of that code stays,
    // in the tree as in the file (a library this module did not write).
    EXPECT_EQ(outline, "第1章\n  第1.1节\n  第1.2节重码\n  第1.3节\n");
    // These are in stored order. The third of five rows is gone, the last one keeps its 1.2.0, and
    // 1.3.0 is not moved down to fill the gap.
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.1.0", "1.3.0", "1.2.0"}));
}

TEST(ChapterDelete, AFailureKeepsTheChapterAndSaysWhy) {
    // Each case sets either sql or during and leaves the other null. The steps below use that to
    // tell how many boxes will come.
    struct Case {
        const char* what;
        const char* sql;     // on the file before it is opened
        const char* during;  // on the file while the window is open: the quota rows cannot be read
        const char* message;
    };
    const Case cases[] = {
        {"the delete is refused", "CREATE TRIGGER keep BEFORE DELETE ON [index] BEGIN SELECT RAISE(ABORT, 'delete refused'); END",
         nullptr, "定额库拒绝了这项修改（违反约束），修改未保存。\ndelete refused"},
        {"the quota rows cannot be read", nullptr, "ALTER TABLE ysdek RENAME TO ysdek_gone", "定额库操作失败，修改未保存。\nno such table: ysdek"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}});
        // The trigger is in place before the window opens, so only the delete statement itself
        // runs into it.
        if (c.sql) library.Exec(c.sql);
        std::vector<Robot::Message> shown;
        std::string outline;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            // Selected first: the list then has read the chapter's rows.
            r.SelectTreeItem(tree, steps::Item(tree, {"第1章", "第1.1节"}));
            // The table is renamed after the chapter's rows were read, so the failure comes from
            // the check that the delete command makes and not from filling the list.
            if (c.during) library.Exec(c.during);
            steps::Choose(r, tree, {"第1章", "第1.1节"}, ids::kMenuDelete);
            shown.push_back(r.Answer());
            // With the trigger, the confirmation comes first and the failure second. With the
            // table gone, the check fails before anything is asked, and the failure is the only
            // box.
            if (!c.during) shown.push_back(r.Answer());  // the confirmation came first
            r.NoOtherDialog(::GetParent(tree));
            outline = Robot::TreeOutline(tree);
        });
        EXPECT_EQ(error, "");
        // Taking the last element of an empty vector is undefined, so the test has to stop here if
        // the robot recorded nothing.
        ASSERT_FALSE(shown.empty());
        // The last box is the failure in both cases, whether or not a confirmation came before it.
        ExpectMessage(shown.back(), c.message, "Quarnvale", 0, false);
        EXPECT_EQ(outline, "第1章\n  第1.1节\n");
        EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.1.0"}));
    }
}

TEST(ChapterAdd, AFailedQuotaCheckAddsNothingAndSaysWhy) {
    Library library({{"1.0.0", "第1章"}});
    Robot::Message shown;
    bool noDialog = true;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        // The library has loaded by now, so the missing table is met only when the command looks
        // for quota rows under the chapter.
        library.Exec("ALTER TABLE ysdek RENAME TO ysdek_gone");  // the quota rows cannot be read
        steps::Choose(r, tree, {"第1章"}, ids::kMenuAddSubChapter);
        // The failure is the first thing to appear. No name is typed, since the check runs before
        // the name dialog would open.
        shown = r.Answer();
        noDialog = r.NoOtherDialog(::GetParent(tree));
    });
    EXPECT_EQ(error, "");
    ExpectMessage(shown, "定额库操作失败，修改未保存。\nno such table: ysdek", "Quarnvale", 0, false);
    // A name dialog opening after the message would mean that the add went on in spite of the
    // failed check.
    EXPECT_TRUE(noDialog);
    EXPECT_EQ(library.ChapterCodes(), std::vector<std::string>{"1.0.0"});
}
