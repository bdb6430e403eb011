// qvlib killed while it writes a new library (a power cut, the task manager):
// the library's name then holds nothing or the whole verified library, never
// a half-written file, and running the command again succeeds and leaves
// nothing of the killed run behind.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "../support/StoredTable.h"
#include "QvlibRunner.h"

namespace {
class QvlibKilledWrite : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvlib-kill"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString m_folder;
};

// Where in the run the process is killed, told by the files a user could
// see in the folder: the new file appears, its journal appears (rows being
// written), the journal has gone again (committed, being verified).
enum class KillPoint { FileAppears, JournalAppears, JournalGone, Never };

bool AnyNamed(const CString& folder, const char* part, const char* notPart = nullptr) {
    for (const auto& entry : fixture::FolderContents(folder))
        if (entry.first.find(part) != std::string::npos && (!notPart || entry.first.find(notPart) == std::string::npos)) return true;
    return false;
}

// Kills the process at the point, watching the folder without pause; gives
// up when the process ends first (it was faster than the watch) or after 30 s.
// True when it was killed.
bool KillAt(HANDLE process, const CString& folder, KillPoint point) {
    if (point == KillPoint::Never) return false;
    bool journalSeen = false;
    DWORD start = ::GetTickCount();
    while (::WaitForSingleObject(process, 0) == WAIT_TIMEOUT && ::GetTickCount() - start < 30000) {
        bool file = AnyNamed(folder, ".mdb", "-journal"), journal = AnyNamed(folder, "-journal");
        journalSeen = journalSeen || journal;
        bool reached = (point == KillPoint::FileAppears && file) || (point == KillPoint::JournalAppears && journal) ||
                       (point == KillPoint::JournalGone && journalSeen && !journal);
        if (reached) {
            ::TerminateProcess(process, 99);
            ::WaitForSingleObject(process, 10000);
            return true;
        }
    }
    return false;
}

const char* const kPointNames[] = {"as the file appears", "while rows are written", "while verifying", "not killed"};

// thousands.mdb: 400 chapter rows and 2,000 quota items, time enough to be
// caught at each point. The file under the library's name holds them all.
void ExpectWholeLibrary(const CString& target) {
    EXPECT_EQ(fixture::IntegrityOf(target), "ok");
    EXPECT_EQ(fixture::ReadStoredTable(target, "index").rows.size(), 400u);
    EXPECT_EQ(fixture::ReadStoredTable(target, "ysdek").rows.size(), 2000u);
}
}  // namespace

TEST_F(QvlibKilledWrite, ImportKilledAtAnyPointLeavesNoHalfLibraryAndARunAgainSucceeds) {
    for (KillPoint point : {KillPoint::FileAppears, KillPoint::JournalAppears, KillPoint::JournalGone, KillPoint::Never}) {
        const char* name = kPointNames[static_cast<int>(point)];
        SCOPED_TRACE(name);
        CString base = fixture::MakeFolderIn(m_folder, "import");
        CString libraries = base + "\\定额库";
        ::CreateDirectoryA(libraries, nullptr);
        CString target = libraries + "\\thousands.mdb";
        bool wasKilled = false;
        qvlib::Outcome killed = qvlib::Run({"import-jet", qvlib::JetFixture("thousands.mdb"), target},
                                           [&](HANDLE process) { wasKilled = KillAt(process, libraries, point); });
        // The first two points come long before the end of 2,400 rows.
        if (point == KillPoint::FileAppears || point == KillPoint::JournalAppears) EXPECT_TRUE(wasKilled);
        if (fixture::FileExists(target)) {
            EXPECT_EQ(killed.exitCode, 0) << "a killed import gave a file the library's name";
            ExpectWholeLibrary(target);
        } else {
            EXPECT_EQ(killed.exitCode, 99) << killed.err;
            // The name is free, and the killed run's files are no obstacle.
            qvlib::Outcome again = qvlib::Run({"import-jet", qvlib::JetFixture("thousands.mdb"), target});
            ASSERT_EQ(again.exitCode, 0) << again.err;
        }
        ExpectWholeLibrary(target);
        // Nothing of the killed run is left beside the library.
        auto contents = fixture::FolderContents(libraries);
        EXPECT_EQ(contents.size(), 1u) << (contents.empty() ? std::string() : contents.rbegin()->first);
    }
}

TEST_F(QvlibKilledWrite, CreateKilledAtAnyPointLeavesNoHalfLibraryAndARunAgainSucceeds) {
    CString seed = qvlib::SourcePath("demo/seed.txt");
    for (KillPoint point : {KillPoint::FileAppears, KillPoint::JournalAppears, KillPoint::Never}) {
        const char* name = kPointNames[static_cast<int>(point)];
        SCOPED_TRACE(name);
        CString base = fixture::MakeFolderIn(m_folder, "create");
        CString libraries = base + "\\定额库";
        ::CreateDirectoryA(libraries, nullptr);
        CString target = libraries + "\\示例.mdb";
        qvlib::Outcome killed = qvlib::Run({"create", target, "--from", seed}, [&](HANDLE process) { KillAt(process, libraries, point); });
        if (fixture::FileExists(target)) {
            EXPECT_EQ(killed.exitCode, 0);  // a name is given only to a finished library
            EXPECT_EQ(fixture::IntegrityOf(target), "ok");
        } else {
            EXPECT_EQ(killed.exitCode, 99) << killed.err;
            qvlib::Outcome again = qvlib::Run({"create", target, "--from", seed});
            ASSERT_EQ(again.exitCode, 0) << again.err;
        }
        EXPECT_GT(qvlib::DumpTable(target, "index").size(), 10u);
        EXPECT_EQ(fixture::FolderContents(libraries).size(), 1u);
    }
}

// A device opened as a file waits for a serial line that never answers: every
// path naming one is refused at once, before anything is opened.
TEST_F(QvlibKilledWrite, PathsNamingADeviceAreRefusedAtOnce) {
    CString library = m_folder + "\\定额库\\库.mdb";
    const std::vector<std::vector<CString>> commands = {
        {"check", "COM1"},
        {"check", "com2.mdb"},
        {"repair", "COM1"},
        {"repair", m_folder + "\\LPT1\\库.mdb"},
        {"import-jet", "COM1", library},
        {"import-jet", qvlib::JetFixture("worked.mdb"), m_folder + "\\定额库\\AUX.mdb"},
        {"create", m_folder + "\\COM3\\定额库\\库.mdb"},
        {"create", library, "--from", "COM1"},
        {"export", "COM1", m_folder + "\\out.txt"},
        {"export", "--raw", library, m_folder + "\\NUL"},
    };
    auto before = fixture::FolderContents(m_folder);
    for (const std::vector<CString>& args : commands) {
        std::string shown;
        for (const CString& arg : args) shown += std::string(arg.GetString()) + " ";
        SCOPED_TRACE(shown);
        DWORD start = ::GetTickCount();
        qvlib::Outcome outcome = qvlib::Run(args, nullptr, 10000);
        EXPECT_LT(::GetTickCount() - start, 10000u);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.err.find(qvlib::Utf8("是设备名")), std::string::npos) << outcome.err;
        EXPECT_EQ(fixture::FolderContents(m_folder), before);
    }
}

// The ODBC drivers take the file name in the ANSI code page; a folder name
// GBK cannot hold is told as such instead of "the driver gave no reason".
TEST_F(QvlibKilledWrite, ImportFromAFolderOutsideGbkSaysThePathCannotGoToTheDriver) {
    std::wstring folder = m_folder.ToUtf16() + L"\\𠮷野家";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring source = folder + L"\\worked.mdb";
    ASSERT_TRUE(::CopyFileW(qvlib::JetFixture("worked.mdb").ToUtf16().c_str(), source.c_str(), TRUE));
    qvlib::Outcome outcome = qvlib::RunWide({L"import-jet", source, (m_folder + "\\定额库\\new.mdb").ToUtf16()});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find(qvlib::Utf8("不能交给 ODBC 驱动程序")), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find(qvlib::Utf8("驱动程序没有说明原因")), std::string::npos) << outcome.err;
    EXPECT_FALSE(fixture::FileExists(m_folder + "\\定额库\\new.mdb"));
}
