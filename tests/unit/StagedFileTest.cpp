// New files written under a temporary name: which names are ours, what an
// ended writer left is removed, a running writer's file and other files stay,
// and publishing never replaces a file that has come to the name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "../../data/StagedFile.h"
#include "../support/LibraryFixture.h"

namespace {
// Another process, held suspended until ended (or the test is over).
class OtherProcess {
public:
    // The child is created suspended, so its command never runs and it stays alive until End()
    // terminates it. If creation fails, the handles are left null, which Started() reports and the
    // destructor tolerates.
    OtherProcess() {
        STARTUPINFOW startup = {sizeof startup};
        // CreateProcessW may write into its command line, so this must be a modifiable array and
        // not a pointer to a literal.
        wchar_t command[] = L"cmd.exe /c exit";
        if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                            &m_process))
            m_process = PROCESS_INFORMATION();
    }
    ~OtherProcess() {
        End();
        if (m_process.hThread) CloseHandle(m_process.hThread);
        if (m_process.hProcess) CloseHandle(m_process.hProcess);
    }
    // Waits up to ten seconds for the termination to take effect, because TerminateProcess returns
    // before the process is gone. The process handle stays open until the destructor, so Windows
    // cannot give the id to a new process while a test still relies on it being ended. The
    // destructor calls this again after an explicit End().
    void End() {
        if (!m_process.hProcess) return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    std::string Id() const { return std::to_string(m_process.dwProcessId); }
    bool Started() const { return m_process.hProcess != nullptr; }

private:
    PROCESS_INFORMATION m_process = {};
};
}  // namespace

TEST(StagedFile, NamesItsFilesBesideTheTargetByProcess) {
    struct Case {
        const wchar_t* name;
        bool ours;
        unsigned long process;
    };
    // The target's name and the marker match in either case, and only digits may follow, with
    // "-journal" as the one ending accepted after them. The last number has eleven digits and
    // exceeds 4294967295, the largest a 32-bit process id can hold.
    const Case cases[] = {
        {L"库.mdb.writing-123", true, 123},
        {L"库.mdb.writing-123-journal", true, 123},
        {L"库.MDB.WRITING-7", true, 7},
        {L"库.mdb", false, 0},
        {L"库.mdb.writing-", false, 0},
        {L"库.mdb.writing-12x", false, 0},
        {L"库.mdb.writing-12-wal", false, 0},
        {L"别的.mdb.writing-12", false, 0},
        {L"库.mdb.writing-12345678901", false, 0},
    };
    for (const Case& c : cases) {
        unsigned long process = 0;
        EXPECT_EQ(CStagedFile::IsStagedNameOf(c.name, L"库.mdb", process), c.ours) << c.name;
        // The id is compared only for accepted names; what a refused name leaves in it is not part
        // of the contract tested here.
        if (c.ours) EXPECT_EQ(process, c.process) << c.name;
    }
    CStagedFile file(L"Z:\\a\\库.mdb");
    EXPECT_EQ(file.Staged(), L"Z:\\a\\库.mdb.writing-" + std::to_wstring(GetCurrentProcessId()));
}

TEST(StagedFile, RemovesWhatEndedWritersLeftAndKeepsEverythingElse) {
    CString folder = fixture::MakeTempFolder("qv-staged");
    // Both processes exist before one is ended, so their ids are sure to differ.
    OtherProcess ended, running;
    ASSERT_TRUE(ended.Started() && running.Started());
    ended.End();
    const std::string stem = "库.mdb.writing-";
    const std::vector<std::string> gone = {stem + ended.Id(), stem + ended.Id() + "-journal"};
    // The last name carries the ended process's id but belongs to another target, so the id alone
    // must not be enough to remove a file.
    const std::vector<std::string> kept = {stem + running.Id(), stem + running.Id() + "-journal", "库.mdb", "库.mdb.bak",
                                           "其他.mdb.writing-" + ended.Id()};
    for (const std::vector<std::string>* names : {&gone, &kept})
        for (const std::string& name : *names) fixture::WriteFileBytes(folder + "\\" + name.c_str(), "x");
    CStagedFile((folder + "\\库.mdb").ToUtf16()).RemoveAbandoned();
    auto contents = fixture::FolderContents(folder);
    for (const std::string& name : gone) EXPECT_EQ(contents.count(name), 0u) << name;
    for (const std::string& name : kept) EXPECT_EQ(contents.count(name), 1u) << name;
    fixture::RemoveTree(folder);
}

TEST(StagedFile, PublishingNeverReplacesAFileThatCameToTheName) {
    CString folder = fixture::MakeTempFolder("qv-staged");
    const CString target = folder + "\\库.mdb";
    CStagedFile file(target.ToUtf16());
    // The test plays the writer here: Publish() is given a finished file under the staged name.
    fixture::WriteFileBytes(CString::FromUtf16(file.Staged().c_str()), "new");
    fixture::WriteFileBytes(target, "theirs");
    std::wstring error;
    EXPECT_FALSE(file.Publish(error));
    EXPECT_EQ(fixture::ReadFileBytes(target), "theirs");
    ::DeleteFileA(target);
    // The refused attempt must have kept the staged file, since this second call publishes the
    // same bytes without their being written again.
    EXPECT_TRUE(file.Publish(error));
    EXPECT_EQ(fixture::ReadFileBytes(target), "new");
    EXPECT_FALSE(fixture::FileExists(CString::FromUtf16(file.Staged().c_str())));
    fixture::RemoveTree(folder);
}
