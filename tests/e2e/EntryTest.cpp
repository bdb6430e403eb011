// Creat as a host sees it: names that find no library, the window's run and
// the backup on closing, a backup that cannot be made, two libraries in one
// process.
#include <gtest/gtest.h>

#include "../support/HeldKeys.h"
#include "Harness.h"

using fixture::Library;
using fixture::Options;
using robot::Robot;

namespace {
Options Named(const char* name) {
    Options options;
    options.name = name;
    return options;
}

// Closes the quota library window one way or another.
using CloseWay = void (*)(Robot&, HWND window);
void CloseBox(Robot& r, HWND window) { r.Close(window); }
void EscapeInTree(Robot& r, HWND window) { r.PressKey(::GetDlgItem(window, ids::kTree), VK_ESCAPE); }
void EscapeInList(Robot& r, HWND window) { r.PressKey(::GetDlgItem(window, ids::kList), VK_ESCAPE); }
void AltF4(Robot&, HWND window) {
    const LPARAM altDown = 0x20000001;
    ::PostMessageA(window, WM_SYSKEYDOWN, VK_F4, altDown);
}

// Opens the window, closes it the given way, and notes any message box shown afterwards.
CreatOutcome OpenAndClose(const Library& library, CloseWay close, bool* messageAfterwards = nullptr) {
    return RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        close(r, window);
        r.WaitGone(window);
        if (messageAfterwards) *messageAfterwards = !r.NoOtherDialog(nullptr);
    });
}
}  // namespace

TEST(Environment, AnsiCodePageIsGbk) { EXPECT_EQ(GetACP(), 936u); }

TEST(Creat, EmptyNameReturnsFalseAndShowsNothing) {
    Library library;
    bool dialogShown = true;
    CreatOutcome outcome = RunCreat("", library.BaseDir(), [&](Robot& r) { dialogShown = !r.NoOtherDialog(nullptr); });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(dialogShown);
    EXPECT_STREQ(outcome.dir, library.BaseDir());
}

// A name that finds no library file, or that could reach a file outside the
// library folder, is reported as missing; nothing is opened or written anywhere.
TEST(Creat, NamesThatFindNoLibraryAreReportedAndChangeNothing) {
    struct BadName {
        const char* name;
        const char* planted;  // a file the plain path would find, relative to the base folder
    };
    const BadName names[] = {
        {"没有这个库", nullptr},
        {"a\\b", "定额库\\a\\b.mdb"},
        {"a/b", "定额库\\a\\b.mdb"},
        {"c:x", nullptr},
        {".", "定额库\\..mdb"},
        {"..", "定额库\\...mdb"},
        {"*", nullptr},       // would match the library 测试库.mdb
        {"测?库", nullptr},   // likewise
        {"..\\..\\逃逸", "..\\逃逸.mdb"},
        {"测试库|", nullptr},
    };
    CString outer = fixture::MakeTempFolder("qv-names");
    Options options;
    options.parentFolder = outer.GetString();
    {
        Library library({{"1.0.0", "土石方工程"}}, {}, options);
        ::CreateDirectoryA(library.BaseDir() + "\\定额库\\a", nullptr);
        for (const BadName& bad : names)
            if (bad.planted) fixture::WriteFileBytes(library.BaseDir() + "\\" + bad.planted, library.FileBytes());
        auto before = fixture::FolderContents(outer);

        for (const BadName& bad : names) {
            SCOPED_TRACE(bad.name);
            Robot::Message shown = {};
            bool otherDialog = true;
            CreatOutcome outcome = RunCreat(bad.name, library.BaseDir(), [&](Robot& r) {
                shown = r.Answer();
                otherDialog = !r.NoOtherDialog(nullptr);
            });
            EXPECT_EQ(outcome.robotError, "");
            EXPECT_FALSE(outcome.result);
            EXPECT_STREQ(shown.text, "系统中无此定额库！");
            EXPECT_STREQ(shown.caption, "提示");
            EXPECT_EQ(shown.icon, 0u);
            EXPECT_FALSE(shown.hasCancel);
            EXPECT_FALSE(otherDialog);
            EXPECT_STREQ(outcome.dir, library.BaseDir());
            EXPECT_TRUE(fixture::FolderContents(outer) == before) << "files changed around " << outer.GetString();
        }
    }
    fixture::RemoveTree(outer);
}

TEST(Creat, MissingLibraryMessageIsOwnedByTheParent) {
    Library library;
    HostFrame frame;
    HWND owner = nullptr;
    CreatOutcome outcome = RunCreat("没有这个库", library.BaseDir(), [&](Robot& r) {
        owner = ::GetWindow(r.WaitMessageBox(), GW_OWNER);
        r.Answer();
    }, frame.Parent());
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(owner, frame.Handle());
}

// Every way of closing the window ends in a sound copy of the library in
// dir\备份定额库 holding the same rows, replacing an older one, with dir
// holding its path and nothing else left in the folder.
TEST(Creat, ClosingTheWindowBacksUpTheLibrary) {
    struct Case {
        const char* how;
        CloseWay close;
        const char* name;
        bool olderBackup;
    };
    const Case cases[] = {
        {"close box", &CloseBox, "测试库", false},
        {"Escape in the tree", &EscapeInTree, "测试库", true},
        {"Escape in the list", &EscapeInList, "土建定额", false},
        {"Alt+F4", &AltF4, "测试库", true},
        // GBK trail bytes 0x5C and 0x7C are not path separators or bars.
        {"close box, name with trail bytes 5C/7C", &CloseBox, "塡東库", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " / " + c.name);
        Library library({{"1.0.0", "土石方工程"}, {"1.1.0", "人工土方"}}, {{"1-1", "人工挖土方", "m3", "300", "1.1.0"}},
                        Named(c.name));
        if (c.olderBackup) {
            ::CreateDirectoryA(library.BaseDir() + "\\备份定额库", nullptr);
            fixture::WriteFileBytes(library.BackupPath(), "an older backup");
        }
        bool message = true;
        CreatOutcome outcome = OpenAndClose(library, c.close, &message);
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_TRUE(outcome.result);
        EXPECT_FALSE(message);
        EXPECT_STREQ(outcome.dir, library.BackupPath());
        EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
        EXPECT_EQ(fixture::StoredRowsText(library.BackupPath()), fixture::StoredRowsText(library.Path()));
        auto folder = fixture::FolderContents(library.BaseDir() + "\\备份定额库");
        ASSERT_EQ(folder.size(), 1u);
        EXPECT_EQ(folder.begin()->first, std::string(c.name) + ".mdb");
    }
}

TEST(Creat, BackupThatCannotBeMadeIsReportedAndDirStillHoldsItsPath) {
    // A file where the backup folder should be.
    Library library({{"1.0.0", "土石方工程"}});
    fixture::WriteFileBytes(library.BaseDir() + "\\备份定额库", "not a folder");
    HostFrame frame;
    Robot::Message shown = {};
    HWND owner = nullptr;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        r.Close(window);
        r.WaitGone(window);
        owner = ::GetWindow(r.WaitMessageBox(), GW_OWNER);
        shown = r.Answer();
    }, frame.Parent());
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(shown.text, "定额库备份失败！");
    EXPECT_STREQ(shown.caption, "提示");
    EXPECT_EQ(shown.icon, 0u);
    EXPECT_FALSE(shown.hasCancel);
    EXPECT_EQ(owner, frame.Handle());
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_EQ(fixture::ReadFileBytes(library.BaseDir() + "\\备份定额库"), "not a folder");
}

TEST(Creat, WindowIsOwnedByTheParentWhichIsDisabledWhileItRuns) {
    Library library;
    HostFrame frame;
    HWND owner = nullptr;
    bool parentEnabled = true;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        owner = ::GetWindow(window, GW_OWNER);
        parentEnabled = ::IsWindowEnabled(frame.Handle()) != FALSE;
        r.Close(window);
        r.WaitGone(window);
    }, frame.Parent());
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(owner, frame.Handle());
    EXPECT_FALSE(parentEnabled);
    EXPECT_TRUE(::IsWindowEnabled(frame.Handle()));
}

TEST(Creat, TwoLibrariesInOneProcessAreEachBackedUp) {
    Library first({{"1.0.0", "土石方工程"}}, {}, Named("甲库"));
    Library second({{"1.0.0", "砌筑工程"}, {"2.0.0", "混凝土工程"}}, {}, Named("乙库"));
    CreatOutcome one = OpenAndClose(first, &CloseBox);
    CreatOutcome two = OpenAndClose(second, &EscapeInTree);
    EXPECT_EQ(one.robotError, "");
    EXPECT_EQ(two.robotError, "");
    EXPECT_TRUE(one.result);
    EXPECT_TRUE(two.result);
    EXPECT_STREQ(one.dir, first.BackupPath());
    EXPECT_STREQ(two.dir, second.BackupPath());
    EXPECT_EQ(fixture::StoredRowsText(first.BackupPath()), fixture::StoredRowsText(first.Path()));
    EXPECT_EQ(fixture::StoredRowsText(second.BackupPath()), fixture::StoredRowsText(second.Path()));
    EXPECT_NE(fixture::StoredRowsText(first.Path()), fixture::StoredRowsText(second.Path()));
    // Each window had a session of its own and let go of its library when it closed.
    EXPECT_TRUE(NobodyHolds(first.Path()));
    EXPECT_TRUE(NobodyHolds(second.Path()));
}

// Alt+F4 as the keyboard gives it, Alt held, with the focus in the list:
// the window closes as by the close box, and the library is backed up.
TEST(Creat, AltF4WithAltHeldClosesTheWindowAndBacksUp) {
    Library library({{"1.0.0", "土石方工程"}}, {{"1-1", "人工挖土方", "m3", "300", "1.0.0"}});
    bool message = true;
    CreatOutcome outcome = OpenAndClose(library, [](Robot& r, HWND window) {
        robot::HeldKeys keys(r.UiThread());
        HWND list = ::GetDlgItem(window, ids::kList);
        r.Focus(window, list);
        keys.Press(list, VK_F4, robot::HeldKeys::Alt);
        r.WaitGone(window);  // the hook stays until the key is handled
    }, &message);
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(message);
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
    EXPECT_EQ(fixture::StoredRowsText(library.BackupPath()), fixture::StoredRowsText(library.Path()));
}
