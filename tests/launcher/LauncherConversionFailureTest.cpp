// A conversion that fails, as a user meets it: a damaged Access file, and a
// target folder on a disk that runs out of room. Each is told in one
// sentence that names what failed, the file, and that the original is kept;
// the folder is left as it was.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"
#include "LauncherTestBase.h"

using namespace launcher;

namespace {
const char kAccessFixture[] = QV_TEST_FIXTURES "/jet/thousands.mdb";

// The fixture with everything after its first two pages overwritten: the
// header still says Access, its catalogue and tables cannot be read.
std::string DamagedAccessBytes() {
    std::string bytes = fixture::ReadFileBytes(kAccessFixture);
    unsigned state = 12345;
    for (size_t i = 8192; i < bytes.size(); ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Starts the program on the Access file, chooses 转换为新格式 and returns the
// text of the box that tells the failure, once the program has ended.
CString FailureTold(const CString& appData, const CString& access) {
    LauncherProcess program(appData, access);
    EXPECT_TRUE(program.Started()) << program.StartError();
    if (!program.Started()) return CString();
    robot::RemoteRobot& robot = program.Robot();
    robot.Answer(IDYES);
    robot::RemoteRobot::Message told = robot.Answer(IDOK, kConversionWaitMs);
    EXPECT_TRUE(program.WaitExit(kConversionWaitMs));
    EXPECT_EQ(1u, program.ExitCode());
    return told.text;
}

// One sentence: no line break, one full stop at its end, the file named, the
// original said to be kept, and none of the tool's own output.
void ExpectOneSentence(const CString& text, const CString& access, const char* whatFailed) {
    EXPECT_EQ(-1, text.Find('\n')) << text.GetString();
    int stop = text.Find("。");
    EXPECT_EQ(text.GetLength() - 2, stop) << text.GetString();
    EXPECT_NE(-1, text.Find(access)) << text.GetString();
    EXPECT_NE(-1, text.Find(whatFailed)) << text.GetString();
    EXPECT_NE(-1, text.Find("原文件")) << text.GetString();
    EXPECT_NE(-1, text.Find("保持不变")) << text.GetString();
    for (const char* toolText : {"qvlib", "已复制", "校验：", "进度"}) EXPECT_EQ(-1, text.Find(toolText)) << text.GetString();
}

class LauncherConversionFailure : public LauncherTestBase {};
class LauncherDiskFull : public LauncherTestBase {};
}  // namespace

TEST_F(LauncherConversionFailure, ADamagedAccessFileIsToldInOneSentenceAndTheFolderStaysAsItWas) {
    for (const char* file : {"\\定额库\\旧库.mdb", "\\旧库.mdb"}) {
        SCOPED_TRACE(file);
        CString folder = fixture::MakeTempFolder("qvbad");
        if (CString(file).Find("\\定额库\\") == 0) ::CreateDirectoryA(folder + "\\定额库", nullptr);
        CString access = folder + file;
        fixture::WriteFileBytes(access, DamagedAccessBytes());
        std::map<std::string, std::string> before = fixture::FolderContents(folder);
        ExpectOneSentence(FailureTold(AppData(), access), access, "无法读取");
        std::map<std::string, std::string> after = fixture::FolderContents(folder);
        EXPECT_TRUE(before == after) << Listing(after);
        EXPECT_TRUE(RecentLines().empty());
        fixture::RemoveTree(folder);
    }
}

TEST_F(LauncherDiskFull, ATargetThatRunsOutOfRoomIsToldInOneSentenceAndTheFolderStaysAsItWas) {
    std::string tiny = QV_TINY_DISK;
    for (char& ch : tiny)
        if (ch == '/') ch = '\\';
    CString disk(tiny.c_str());
    if (fixture::FileExists(disk + "\\no-tiny-disk")) GTEST_SKIP() << "no small file system could be mounted here";
    // The disk holds the Access file with less than half its size to spare:
    // the new library does not fit beside it.
    CString folder = disk + "\\定额库";
    ASSERT_TRUE(::CreateDirectoryA(folder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    CString access = folder + "\\旧库.mdb";
    CopyFileOrFail(kAccessFixture, access);
    std::string original = fixture::ReadFileBytes(access);
    std::map<std::string, std::string> before = fixture::FolderContents(disk);
    ExpectOneSentence(FailureTold(AppData(), access), access, "无法写入");
    std::map<std::string, std::string> after = fixture::FolderContents(disk);
    EXPECT_TRUE(before == after) << Listing(after);
    EXPECT_TRUE(original == fixture::ReadFileBytes(access));
    EXPECT_TRUE(RecentLines().empty());
    fixture::RemoveTree(folder);
}
