// An Access library given to Quarnvale.exe: explained in one box that offers
// 打开 (read where it lies, or a copy in a 定额库 folder), 转换为新格式
// (converted with a progress bar that moves, then opened) and 取消; the
// original is kept byte for byte. Cancel leaves the folder as it was, and a
// conversion that fails says so in one sentence and leaves it as it was too.
#include <gtest/gtest.h>

#include <set>

#include "../support/LibraryFixture.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"
#include "LauncherTestBase.h"

using namespace launcher;

namespace {
class LauncherConversion : public LauncherTestBase {};

// 400 chapter rows and 2,000 quota items: the import reports its progress many times.
const char kAccessFixture[] = QV_TEST_FIXTURES "/jet/thousands.mdb";
const long long kChapterRows = 400, kQuotaRows = 2000;
const int kReadOnlyLabel = 3032;  // the window's 只读 label

// An Access file placed as a user would have it: in a 定额库 folder, or elsewhere.
struct Placement {
    const char* what;
    const char* file;       // under the test's folder
    const char* converted;  // where the new library goes
    const char* kept;       // where the original is afterwards
};
const Placement kPlacements[] = {
    {"in a library folder", "\\定额库\\旧库.mdb", "\\定额库\\旧库.mdb", "\\定额库\\旧库.access.mdb"},
    {"elsewhere", "\\旧库.mdb", "\\定额库\\旧库.mdb", "\\旧库.mdb"},
};

CString PlaceAccessFile(const CString& folder, const Placement& placement) {
    ::CreateDirectoryA(folder + "\\定额库", nullptr);
    CString path = folder + placement.file;
    CopyFileOrFail(kAccessFixture, path);
    if (CString(placement.file).Find("\\定额库\\") != 0) ::RemoveDirectoryA(folder + "\\定额库");
    return path;
}

// Waits until the progress bar shows some of the work done, but less than
// `below` of its 1000 steps, as a user sees it move.
void WaitForProgress(robot::RemoteRobot& robot, int below = 1000) {
    robot.WaitUntil([&] {
        int position = ProgressPosition(robot);
        return position > 0 && position < below;
    }, "the progress bar moving", kConversionWaitMs);
}

std::set<std::string> Names(const std::map<std::string, std::string>& contents) {
    std::set<std::string> names;
    for (const auto& entry : contents) names.insert(entry.first);
    return names;
}
}  // namespace

TEST_F(LauncherConversion, IsOfferedShowsItsProgressOpensTheNewLibraryAndKeepsTheOriginal) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.what);
        CString folder = fixture::MakeTempFolder("qvjet");
        CString access = PlaceAccessFile(folder, placement);
        std::string original = fixture::ReadFileBytes(access);
        LauncherProcess program(AppData(), access);
        ASSERT_TRUE(program.Started()) << program.StartError();
        robot::RemoteRobot& robot = program.Robot();
        robot::RemoteRobot::Message offer = robot.Answer(IDYES);
        EXPECT_NE(-1, offer.text.Find("Access")) << offer.text.GetString();
        EXPECT_NE(-1, offer.text.Find(access)) << offer.text.GetString();
        WaitForProgress(robot);
        HWND quota = program.QuotaWindow(kConversionWaitMs);
        EXPECT_EQ(static_cast<unsigned>(kChapterRows), robot.TreeCountAll(::GetDlgItem(quota, kQuotaTree)));
        robot.Close(quota);
        ASSERT_TRUE(program.WaitExit());
        EXPECT_EQ(0u, program.ExitCode());

        CString converted = folder + placement.converted;
        EXPECT_EQ(kChapterRows, RowCount(converted, "index"));
        EXPECT_EQ(kQuotaRows, RowCount(converted, "ysdek"));
        EXPECT_TRUE(original == fixture::ReadFileBytes(folder + placement.kept)) << "the original is not kept as it was";
        EXPECT_EQ(std::vector<CString>{converted}, RecentLines());
        // The library, the original, and the module's backup: nothing half-written beside them.
        std::map<std::string, std::string> contents = fixture::FolderContents(folder);
        std::set<std::string> expected = {"定额库", "备份定额库", "备份定额库\\旧库.mdb", placement.converted + 1, placement.kept + 1};
        EXPECT_TRUE(expected == Names(contents)) << Listing(contents);
        WriteRecent({});
        fixture::RemoveTree(folder);
    }
}

TEST_F(LauncherConversion, CancelOrNoLeavesTheFolderAsItWas) {
    struct Case {
        const char* what;
        bool cancelDuringConversion;  // otherwise 取消 in the offer
    };
    for (const Case& c : {Case{"Cancel", true}, Case{"取消 in the offer", false}}) {
        for (const Placement& placement : kPlacements) {
            SCOPED_TRACE(std::string(c.what) + ", " + placement.what);
            CString folder = fixture::MakeTempFolder("qvjet");
            PlaceAccessFile(folder, placement);
            std::map<std::string, std::string> before = fixture::FolderContents(folder);
            LauncherProcess program(AppData(), folder + placement.file);
            ASSERT_TRUE(program.Started()) << program.StartError();
            robot::RemoteRobot& robot = program.Robot();
            robot.Answer(c.cancelDuringConversion ? IDYES : IDCANCEL);
            if (c.cancelDuringConversion) {
                WaitForProgress(robot, 500);
                HWND progress = robot.WaitWindow("转换 Access 定额库");
                robot.Click(progress, IDCANCEL);
            }
            ASSERT_TRUE(program.WaitExit(kConversionWaitMs));
            EXPECT_EQ(1u, program.ExitCode());
            std::map<std::string, std::string> after = fixture::FolderContents(folder);
            EXPECT_TRUE(before == after) << Listing(after);
            EXPECT_TRUE(RecentLines().empty());
            fixture::RemoveTree(folder);
        }
    }
}

TEST_F(LauncherConversion, OpenReadsTheAccessLibraryWhereItLiesReadOnlyAndKeepsIt) {
    // Outside a 定额库 folder the window reads a copy made in one beside it.
    const Placement opened[] = {
        {"in a library folder", "\\定额库\\旧库.mdb", "\\定额库\\旧库.mdb", "\\定额库\\旧库.mdb"},
        {"elsewhere", "\\旧库.mdb", "\\定额库\\旧库.mdb", "\\旧库.mdb"},
    };
    for (const Placement& placement : opened) {
        SCOPED_TRACE(placement.what);
        CString folder = fixture::MakeTempFolder("qvjet");
        CString access = PlaceAccessFile(folder, placement);
        std::string original = fixture::ReadFileBytes(access);
        LauncherProcess program(AppData(), access);
        ASSERT_TRUE(program.Started()) << program.StartError();
        robot::RemoteRobot& robot = program.Robot();
        robot::RemoteRobot::Message offer = robot.Answer(IDOK);
        EXPECT_NE(-1, offer.text.Find("打开")) << offer.text.GetString();
        EXPECT_NE(-1, offer.text.Find("转换为新格式")) << offer.text.GetString();
        HWND quota = program.QuotaWindow(kConversionWaitMs);
        EXPECT_EQ(static_cast<unsigned>(kChapterRows), robot.TreeCountAll(::GetDlgItem(quota, kQuotaTree)));
        EXPECT_NE(-1, robot.ItemText(quota, kReadOnlyLabel).Find("只读"));
        robot.Close(quota);
        ASSERT_TRUE(program.WaitExit());

        CString shown = folder + placement.converted;
        EXPECT_TRUE(original == fixture::ReadFileBytes(access)) << "the original is not kept as it was";
        EXPECT_TRUE(original == fixture::ReadFileBytes(shown)) << "the window did not read the Access file as it is";
        EXPECT_EQ(std::vector<CString>{shown}, RecentLines());
        WriteRecent({});
        fixture::RemoveTree(folder);
    }
}
