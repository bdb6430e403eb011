// Two host programs with a window each on one library file: the changes of
// one are kept by the other's, and each backs the library up on closing.
#include <gtest/gtest.h>

#include "../support/RunningHost.h"
#include "../support/StoredTable.h"
#include "Harness.h"

using fixture::Library;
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

// Both windows load the tree first; then one adds a chapter, then the other:
// the second reads the first one's row from the file and numbers past it.
TEST(TwoHosts, ChaptersAddedInTurnBothStoredWithDistinctCodesAndBackedUp) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "第2章"}});
    RunningHost first(library), second(library);
    first.Window().AddChapter(first.Window().ItemAt({0}), host_window::kAddChapter, "甲加的章");
    second.Window().AddChapter(second.Window().ItemAt({1}), host_window::kAddChapter, "乙加的章");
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
