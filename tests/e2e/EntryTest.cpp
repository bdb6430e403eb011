// Creat as a host sees it: missing libraries, the backup on closing.
#include <gtest/gtest.h>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

TEST(Environment, AnsiCodePageIsGbk) { EXPECT_EQ(GetACP(), 936u); }

TEST(Creat, MissingLibraryIsReportedAndChangesNothing) {
    Library library;
    Robot::Message shown;
    CreatOutcome outcome = RunCreat("没有这个库", library.BaseDir(), [&](Robot& r) { shown = r.Answer(); });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(outcome.result);
    EXPECT_STREQ(shown.text, "系统中无此定额库！");
    EXPECT_STREQ(shown.caption, "提示");
    EXPECT_EQ(shown.icon, 0u);
    EXPECT_STREQ(outcome.dir, library.BaseDir());
}

TEST(Creat, ClosingWithEscapeBacksUpTheLibrary) {
    Library library({{"1.0.0", "土石方工程"}});
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        r.PressKey(::GetDlgItem(window, ids::kTree), VK_ESCAPE);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), library.FileBytes());
}
