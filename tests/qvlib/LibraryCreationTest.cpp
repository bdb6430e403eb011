// The core's create, as qvlib and the launcher both call it: a new library
// where it may go, never over a file, a missing 定额库 folder made for it.
#include <windows.h>
#include <gtest/gtest.h>

#include "../../data/LibraryCheck.h"
#include "../../qvlib/LibraryCreation.h"
#include "../support/LibraryFixture.h"

namespace {
// Calls CLibraryCreation::Run on paths inside a temporary folder that is made afresh for each test
// and removed after it. Each result is judged twice: by its outcome and by what is then on disk. A
// created library must also pass CheckLibraryFile, and a refusal must give the expected reason and
// leave the folder contents equal to the snapshot taken just before the call.
class LibraryCreation : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvcreate"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString m_folder;
};
}  // namespace

TEST_F(LibraryCreation, WritesANewLibraryOnlyWhereItMayAndLeavesEverythingElseAsItWas) {
    ::CreateDirectoryA(m_folder + "\\定额库", nullptr);
    fixture::WriteFileBytes(m_folder + "\\定额库\\已有.mdb", "keep me");
    struct Case {
        const char* what;
        const char* path;  // under the test's folder
        LibraryCreationResult::Outcome outcome;
        const char* reason;  // part of the reason, when not created
    } cases[] = {
        {"in a library folder", "\\定额库\\新库.mdb", LibraryCreationResult::Created, nullptr},
        {"a library folder whose parent is missing", "\\新建\\定额库\\新库.mdb", LibraryCreationResult::Failed, "文件夹不存在"},
        {"an existing file", "\\定额库\\已有.mdb", LibraryCreationResult::Exists, "已存在"},
        {"a missing folder of another name", "\\没有\\新库.mdb", LibraryCreationResult::Failed, "文件夹不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case: the first case adds 新库.mdb, and the later ones must compare
        // with the folder as they found it.
        std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
        CString path = m_folder + c.path;
        LibraryCreationResult result = CLibraryCreation::Run(path.ToUtf16(), CLibraryCreation::EmptyContents());
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == LibraryCreationResult::Created) {
            EXPECT_EQ(CheckLibraryFile(path).kind, LibraryVerdict::Usable);
        } else {
            // The reason is only looked at here because the created case holds nullptr for it. Run
            // reports in UTF-16, so the narrow fragment is converted before the search.
            EXPECT_NE(result.reason.find(CString(c.reason).ToUtf16()), std::wstring::npos);
            EXPECT_TRUE(fixture::FolderContents(m_folder) == before);
        }
    }
    EXPECT_EQ(fixture::ReadFileBytes(m_folder + "\\定额库\\已有.mdb"), "keep me");
}

TEST_F(LibraryCreation, AMissingLibraryFolderIsMadeWhenItsParentExists) {
    // Only the last folder is missing here; in the failing case above, 新建 is missing as well.
    CString path = m_folder + "\\定额库\\新库.mdb";
    LibraryCreationResult result = CLibraryCreation::Run(path.ToUtf16(), CLibraryCreation::EmptyContents());
    ASSERT_EQ(result.outcome, LibraryCreationResult::Created);
    EXPECT_EQ(CheckLibraryFile(path).kind, LibraryVerdict::Usable);
}
