// An Access library opened where it lies: the window reads it through the
// Access driver and only shows it. The driver here (MDBTools) cannot write,
// so every changing command is refused with one message, the band says
// 只读, the file is never touched, and the backup is the file's own bytes;
// while another program holds the file (its .ldb beside it) no backup is
// taken and the older one stays.
#include <gtest/gtest.h>

#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
const char kReadOnly[] = "此定额库只能查看，不能修改。";
const int kReadOnlyLabel = 3032;

// A fixture library folder holding the Access file written by the Jackcess generator.
void PutAccessLibrary(Library& library) {
    std::string bytes = fixture::ReadFileBytes(QV_TEST_FIXTURES "/jet/worked.mdb");
    ASSERT_FALSE(bytes.empty());
    fixture::WriteFileBytes(library.Path(), bytes);
}
}  // namespace

TEST(AccessInPlace, IsShownReadOnlyRefusesEveryChangeAndIsBackedUpByteForByte) {
    Library library;
    PutAccessLibrary(library);
    std::string before = library.FileBytes();
    std::string outline, label, rows;
    bool labelShown = false;
    std::vector<std::string> told;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        outline = Robot::TreeOutline(main.tree, true);
        HWND readOnly = ::GetDlgItem(main.window, kReadOnlyLabel);
        labelShown = readOnly && ::IsWindowVisible(readOnly);
        label = Robot::Text(readOnly).GetString();
        SelectChapter(r, main, {"第1章 土石方工程", "第1节 人工土石方", "1 人工挖土方"});
        rows = ListOutline(main.list);
        r.SelectListRows(main.list, {0});
        // Each changing command, as a user reaches it: buttons, keys, the menu.
        for (int button : {ids::kAdd, ids::kCopy, ids::kModify, ids::kDelete}) {
            r.Click(main.window, button);
            told.push_back(std::string(r.Answer().text));
        }
        r.PressKey(main.tree, VK_F2);
        told.push_back(std::string(r.Answer().text));
        chapter_steps::Choose(r, main.tree, {"第1章 土石方工程"}, ids::kMenuAddChapter);
        told.push_back(std::string(r.Answer().text));
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(label, "只读");
    EXPECT_EQ(outline.rfind("第1章 土石方工程\n  第1节 人工土石方\n    1 人工挖土方\n", 0), 0u) << outline;
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(told, std::vector<std::string>(6, kReadOnly));
    EXPECT_EQ(library.FileBytes(), before);
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), before);
}

TEST(AccessInPlace, AFileAnotherProgramHoldsIsNotBackedUpAndTheOlderBackupStays) {
    Library library;
    PutAccessLibrary(library);
    ::CreateDirectoryA(library.BaseDir() + "\\备份定额库", nullptr);
    fixture::WriteFileBytes(library.BackupPath(), "an older backup");
    CString lock = library.BaseDir() + "\\定额库\\" + library.Name() + ".ldb";
    fixture::WriteFileBytes(lock, "held");
    Robot::Message told;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        r.Close(main.window);
        r.WaitGone(main.window);
        told = r.Answer();
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(told.text, "定额库正被其他程序使用，未备份，原有备份保留：" + library.BackupPath());
    EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), "an older backup");
    EXPECT_EQ(fixture::FolderContents(library.BaseDir() + "\\备份定额库").size(), 1u);
}
