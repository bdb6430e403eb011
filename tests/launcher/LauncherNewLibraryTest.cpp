// A new library from 新建定额库…: the Save dialog's file becomes an empty
// library (inside a 定额库 folder, made beside the chosen file when needed),
// opened at once; a chapter added in it is stored in the file.
#include <gtest/gtest.h>

#include "../../launcher/LastFolder.h"
#include "../support/LibraryFixture.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"
#include "LauncherTestBase.h"

using namespace launcher;

namespace {
class LauncherNewLibrary : public LauncherTestBase {};
}  // namespace

TEST_F(LauncherNewLibrary, IsCreatedEmptyOpenedAndTakesItsFirstChapter) {
    // The last two cases choose a file outside a 定额库 folder, so the library is expected one level
    // deeper. The third also lacks an extension: \新库 must become \定额库\新库.mdb.
    struct Case {
        const char* chosen;   // under the test's folder
        const char* library;  // where the library must be
    };
    const Case cases[] = {
        {"\\定额库\\新库.mdb", "\\定额库\\新库.mdb"},
        {"\\新库.mdb", "\\定额库\\新库.mdb"},
        {"\\新库", "\\定额库\\新库.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // The cases share one AppData folder. Without this reset the recent file would still name
        // the library of the case before, and the comparison with exactly one line further down
        // would fail from the second case on.
        WriteRecent({});
        CString folder = fixture::MakeTempFolder("qvnew");
        ::CreateDirectoryA(folder + "\\定额库", nullptr);
        CString library = folder + c.library;
        LauncherProcess program(AppData());
        ASSERT_TRUE(program.Started()) << program.StartError();
        robot::RemoteRobot& robot = program.Robot();
        HWND main = program.MainWindow();
        robot.Click(main, kNewButton);
        ChooseFile(robot, "新建定额库", folder + c.chosen);
        HWND quota = program.QuotaWindow();
        EXPECT_EQ(0u, robot.TreeCount(::GetDlgItem(quota, kQuotaTree)));
        AddFirstChapter(robot, quota, "第一章 新建章");
        CloseQuotaWindow(robot, quota, main);

        // Read only after the module's window has closed, so the counts show what reached the
        // file. The chapter is the single row of index; ysdek stays empty because no quota was
        // added.
        EXPECT_EQ(1, RowCount(library, "index"));
        EXPECT_EQ(0, RowCount(library, "ysdek"));
        std::string rows = fixture::StoredRowsText(library);
        // Only a name was typed in the dialog; the code 1.0.0 is what the program gives the first
        // chapter by itself.
        EXPECT_NE(std::string::npos, rows.find("1.0.0")) << rows;
        EXPECT_NE(std::string::npos, rows.find(u8"第一章 新建章")) << rows;
        EXPECT_EQ(std::vector<CString>{library}, RecentLines());
        program.Robot().Click(main, IDCANCEL);
        // The program must have ended before its folder is removed, as the LauncherProcess object
        // lives on until the end of the loop body.
        ASSERT_TRUE(program.WaitExit());
        fixture::RemoveTree(folder);
    }
}

TEST_F(LauncherNewLibrary, AnExistingFileIsToldAndLeftAsItWas) {
    fixture::Library existing({{"1.0.0", "第一章"}});
    // Taken before the program starts, so that any write to the chosen file shows in the
    // comparison at the end.
    std::string before = existing.FileBytes();
    LauncherProcess program(AppData());
    ASSERT_TRUE(program.Started()) << program.StartError();
    robot::RemoteRobot& robot = program.Robot();
    HWND main = program.MainWindow();
    robot.Click(main, kNewButton);
    ChooseFile(robot, "新建定额库", existing.Path());
    // No module window opens on this path: the message is answered, and the main window can then
    // be closed directly.
    robot::RemoteRobot::Message told = robot.Answer(IDOK);
    EXPECT_NE(-1, told.text.Find("已存在")) << told.text.GetString();
    EXPECT_NE(-1, told.text.Find(existing.Path())) << told.text.GetString();
    EXPECT_TRUE(before == existing.FileBytes());
    robot.Click(main, IDCANCEL);
    ASSERT_TRUE(program.WaitExit());
}

// A name typed without a folder lands where the Save dialog started: the
// user's Documents the first time, then the folder chosen last, also in the
// program's next run.
TEST_F(LauncherNewLibrary, TheSaveDialogStartsInDocumentsThenInTheLastFolderUsed) {
    CString documents = CString::FromUtf16(CLastFolder::Documents().c_str());
    ASSERT_FALSE(documents.IsEmpty());
    CString name;
    // This library lands in the user's real Documents, outside the test's own folders. The process
    // id in the name, as in qvstart-4312, keeps it apart from other files there.
    name.Format("qvstart-%lu", ::GetCurrentProcessId());
    CString inDocuments = documents + "\\定额库\\" + name + ".mdb";
    // Noted before the program runs, because afterwards a folder made by the test could not be
    // told from one the user already had.
    bool documentsHadLibraryFolder = fixture::FileExists(documents + "\\定额库");
    bool documentsHadBackupFolder = fixture::FileExists(documents + "\\备份定额库");
    CString folder = fixture::MakeTempFolder("qvstart");
    auto createTyped = [&](LauncherProcess& program, const CString& typed) {
        robot::RemoteRobot& robot = program.Robot();
        HWND main = program.MainWindow();
        robot.Click(main, kNewButton);
        ChooseFile(robot, "新建定额库", typed);
        CloseQuotaWindow(robot, program.QuotaWindow(), main);
    };
    {
        LauncherProcess program(AppData());
        ASSERT_TRUE(program.Started()) << program.StartError();
        createTyped(program, name);
        // 0 means the table index was found and is empty; a library that landed elsewhere would
        // give -1.
        EXPECT_EQ(0, RowCount(inDocuments, "index")) << inDocuments.GetString();
        // A full path moves the remembered folder away from Documents. The next run gets the same
        // AppData but is a new process, so 乙 can land in this folder only if the choice was stored
        // outside the first process.
        createTyped(program, folder + "\\甲.mdb");
        program.Robot().Click(program.MainWindow(), IDCANCEL);
        ASSERT_TRUE(program.WaitExit());
    }
    {
        LauncherProcess program(AppData());
        ASSERT_TRUE(program.Started()) << program.StartError();
        createTyped(program, "乙");
        EXPECT_EQ(0, RowCount(folder + "\\定额库\\乙.mdb", "index"));
        program.Robot().Click(program.MainWindow(), IDCANCEL);
        ASSERT_TRUE(program.WaitExit());
    }
    ::DeleteFileA(inDocuments);
    ::DeleteFileA(documents + "\\备份定额库\\" + name + ".mdb");
    // RemoveDirectoryA removes only an empty folder, so the library and its backup have to be
    // deleted first.
    if (!documentsHadLibraryFolder) ::RemoveDirectoryA(documents + "\\定额库");
    if (!documentsHadBackupFolder) ::RemoveDirectoryA(documents + "\\备份定额库");
    fixture::RemoveTree(folder);
}
