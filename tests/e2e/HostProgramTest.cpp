// The module in host programs of their own, driven from the test's process:
// one host on a name without a library; two hosts with a window each on one
// library file, where the changes of one are kept by the other's and each
// backs the library up on closing.
#include <gtest/gtest.h>

#include "../support/RunningHost.h"
#include "../support/StoredTable.h"
#include "Harness.h"

using fixture::Library;
using host_window::HostWindow;
using host_window::RunningHost;

namespace {
std::vector<std::string> CodesAndNames(const Library& library) {
    std::vector<std::string> rows;
    for (const fixture::StoredChapter& row : library.Chapters())
        rows.push_back(std::string(row.code.GetString()) + " " + row.name.GetString());
    return rows;
}

std::string LastTopLevelLabel(RunningHost& host) {
    std::vector<HTREEITEM> top = host.Window().Robot().TreeChildren(host.Window().Tree(), nullptr);
    return top.empty() ? "<none>" : host.Window().Robot().TreeText(host.Window().Tree(), top.back()).GetString();
}
}  // namespace

// The harness itself: a host started on a name without a library shows the
// module's message, which the test reads and answers from its own process,
// and then ends with the result it prints.
TEST(HostProgram, OnAMissingLibraryShowsItsMessageAndEndsFalse) {
    Library library;
    host_process::HostProcess host("没有这个库", library.BaseDir());
    ASSERT_TRUE(host.Started()) << host.StartError();
    robot::RemoteRobot remote(host.Id());
    robot::RemoteRobot::Message message = remote.Answer(IDOK, 15000);
    EXPECT_STREQ(message.text, "系统中无此定额库！");
    EXPECT_STREQ(message.caption, "提示");
    EXPECT_FALSE(message.hasCancel);
    ASSERT_TRUE(host.WaitExit());
    EXPECT_EQ(host.ExitCode(), 1u);
    EXPECT_EQ(host.Printed("result"), "false");
    EXPECT_EQ(host.Printed("dir"), library.BaseDir().GetString());
}

// Both windows load the tree first; then one adds a chapter, then the other:
// the second reads the first one's row from the file and numbers past it.
TEST(TwoHosts, ChaptersAddedInTurnBothStoredWithDistinctCodesAndBackedUp) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "第2章"}});
    RunningHost first(library), second(library);
    first.Window().AddChapter({"第1章"}, host_window::kAddChapter, "甲加的章");
    // The user turns to the second window, which shows the first one's chapter
    // (it reads others' changes again while it is active).
    HostWindow& other = second.Window();
    other.Robot().WaitUntil([&] {
        ::SetForegroundWindow(other.Window());
        return LastTopLevelLabel(second) == "甲加的章";
    }, "the second window showing the first one's chapter");
    other.AddChapter({"第2章"}, host_window::kAddChapter, "乙加的章");
    EXPECT_EQ(LastTopLevelLabel(first), "甲加的章");
    EXPECT_EQ(LastTopLevelLabel(second), "乙加的章");

    std::vector<std::string> expected = {"1.0.0 第1章", "1.1.0 第1.1节", "2.0.0 第2章", "3.0.0 甲加的章", "4.0.0 乙加的章"};
    first.Close();
    EXPECT_EQ(first.Process().ExitCode(), 0u) << first.Process().Output();
    EXPECT_EQ(first.Process().Printed("result"), "true");
    EXPECT_EQ(first.Process().Printed("dir"), library.BackupPath().GetString());
    EXPECT_EQ(fixture::IntegrityCheck(library.BackupPath()), "ok");
    EXPECT_EQ(fixture::ReadStoredTable(library.BackupPath(), "index").rows.size(), expected.size());
    // The second host's backup must be its own, not the one left by the first.
    ASSERT_TRUE(::DeleteFileA(library.BackupPath()));

    second.Close();
    EXPECT_EQ(second.Process().ExitCode(), 0u) << second.Process().Output();
    EXPECT_EQ(second.Process().Printed("result"), "true");
    EXPECT_EQ(second.Process().Printed("dir"), library.BackupPath().GetString());
    EXPECT_EQ(fixture::IntegrityCheck(library.BackupPath()), "ok");
    EXPECT_EQ(fixture::ReadStoredTable(library.BackupPath(), "index").rows, fixture::ReadStoredTable(library.Path(), "index").rows);

    EXPECT_EQ(fixture::IntegrityCheck(library.Path()), "ok");
    EXPECT_EQ(CodesAndNames(library), expected);
}
