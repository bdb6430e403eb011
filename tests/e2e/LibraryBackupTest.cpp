// The backup taken on closing replaces an older one only with a sound copy:
// never with the bytes of a damaged library, never with a file torn by
// another program's write in progress.
#include <gtest/gtest.h>

#include "Harness.h"
#include "../support/OtherConnection.h"

using fixture::Library;
using robot::Robot;

namespace {
const char kOlderBackup[] = "an older backup, kept byte for byte";

// Chapters and enough quota rows under the last one that [ysdek] spans many pages.
void MakeLarger(Library& library) {
    library.AddChapters({{"1.0.0", "土石方工程"}, {"1.1.0", "人工土方"}, {"2.0.0", "砌筑工程"}});
    std::vector<std::string> numbers;
    for (int i = 0; i < 400; ++i) numbers.push_back("2-" + std::to_string(i + 1));
    std::vector<fixture::Quota> quotas;
    for (const std::string& number : numbers) quotas.push_back({number.c_str(), "砖基础 M5 水泥砂浆", "m3", "3", "2.0.0"});
    library.AddQuotas(quotas);
}

CString BackupFolder(const Library& library) { return library.BaseDir() + "\\备份定额库"; }

void PlantOlderBackup(const Library& library) {
    ::CreateDirectoryA(BackupFolder(library), nullptr);
    fixture::WriteFileBytes(library.BackupPath(), kOlderBackup);
}

// Files in the backup folder other than the backup itself (a copy under way, or left behind).
int OtherFilesInBackupFolder(const Library& library) {
    int count = 0;
    for (const auto& entry : fixture::FolderContents(BackupFolder(library)))
        if (entry.first != std::string(library.Name()) + ".mdb") ++count;
    return count;
}
}  // namespace

// A library damaged in one of its pages (the window opens on it: only the
// quota rows' pages are hit, and the first chapter's rows, read as the tree
// takes the focus, are told as unreadable) is not copied over the backup;
// the user is told.
TEST(LibraryBackup, DamagedLibraryLeavesTheOlderBackupAsItWas) {
    for (bool olderBackup : {true, false}) {
        SCOPED_TRACE(olderBackup ? "an older backup" : "no older backup");
        Library library;
        MakeLarger(library);
        int lastPage = fixture::PageCount(library.Path());
        ASSERT_GT(lastPage, fixture::RootPageOf(library.Path(), "ysdek"));
        fixture::DamagePage(library.Path(), lastPage);  // a leaf of [ysdek]
        ASSERT_NE(fixture::IntegrityOf(library.Path()), "ok");
        if (olderBackup) PlantOlderBackup(library);
        HostFrame frame;
        Robot::Message shown = {};
        HWND owner = nullptr;
        Robot::Message unreadable = {};
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            unreadable = r.Answer();
            HWND window = r.MainWindow();
            r.Close(window);
            r.WaitGone(window);
            owner = ::GetWindow(r.WaitMessageBox(), GW_OWNER);
            shown = r.Answer();
        }, frame.Parent());
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_EQ(std::string(unreadable.text).rfind("定额库文件已损坏", 0), 0u) << unreadable.text.GetString();
        EXPECT_TRUE(outcome.result);
        EXPECT_STREQ(outcome.dir, library.BackupPath());
        EXPECT_STREQ(shown.text, "定额库已损坏，未替换原有备份：" + library.BackupPath());
        EXPECT_STREQ(shown.caption, "提示");
        EXPECT_EQ(shown.icon, static_cast<UINT>(MB_ICONSTOP));
        EXPECT_FALSE(shown.hasCancel);
        EXPECT_EQ(owner, frame.Handle());
        if (olderBackup) EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), kOlderBackup);
        else EXPECT_FALSE(fixture::FileExists(library.BackupPath()));
        EXPECT_EQ(OtherFilesInBackupFolder(library), 0);
    }
}

// A page of the quota table overwritten behind the open window (a stray
// write, a failing disk) while the window shows nothing of it: closing keeps
// the older backup byte for byte and tells the user the library is damaged.
TEST(LibraryBackup, APageDamagedBehindTheWindowKeepsTheOlderBackup) {
    Library library;
    MakeLarger(library);
    PlantOlderBackup(library);
    int root = fixture::RootPageOf(library.Path(), "ysdek");
    int lastPage = fixture::PageCount(library.Path());
    ASSERT_GT(lastPage, root);
    Robot::Message shown = {};
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        fixture::DamagePage(library.Path(), lastPage);  // a leaf of [ysdek]
        r.Close(window);
        r.WaitGone(window);
        shown = r.Answer();
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(shown.text, "定额库已损坏，未替换原有备份：" + library.BackupPath());
    EXPECT_EQ(shown.icon, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), kOlderBackup);
    EXPECT_EQ(OtherFilesInBackupFolder(library), 0);
    EXPECT_NE(fixture::IntegrityOf(library.Path()), "ok");
}

// Another program is part-way through a large write transaction (written
// into the file already, under its lock) when the window closes. The backup
// waits for it and copies the committed state: whichever way the other
// program ends, the backup passes the integrity check and holds exactly the
// rows the library holds afterwards.
TEST(LibraryBackup, TakenWhileAnotherProgramWritesIsSoundAndHoldsCommittedRows) {
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "the other program commits" : "the other program rolls back");
        Library library;
        MakeLarger(library);
        PlantOlderBackup(library);
        std::string rowsBefore = fixture::StoredRowsText(library.Path());
        fixture::OtherConnection other(library.Path());
        std::string tornCopy, tornRows;  // a byte copy of the file taken mid-write
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            HWND window = r.MainWindow();
            other.BeginLargeWrite(20000);
            // The file is mid-write: a byte copy of it now would be torn.
            CString byteCopy = library.BaseDir() + "\\byte-copy.mdb";
            fixture::WriteFileBytes(byteCopy, fixture::ReadFileBytes(library.Path()));
            tornCopy = fixture::IntegrityOf(byteCopy);
            tornRows = fixture::StoredRowsText(byteCopy);
            r.Close(window);
            r.WaitGone(window);
            // The copy has begun (its temporary file is there) and waits for the lock.
            r.WaitUntil([&] { return OtherFilesInBackupFolder(library) > 0; }, "the backup's temporary file");
            if (commit) other.Commit();
            else other.Rollback();
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
        std::string rowsAfter = fixture::StoredRowsText(library.Path());
        EXPECT_EQ(rowsAfter == rowsBefore, !commit);
        EXPECT_TRUE(fixture::StoredRowsText(library.BackupPath()) == rowsAfter);
        EXPECT_EQ(OtherFilesInBackupFolder(library), 0);
        // What a byte copy would have kept: neither state, and damaged.
        EXPECT_NE(tornCopy, "ok");
        EXPECT_NE(tornRows, rowsBefore);
    }
}

// The other program keeps its write lock longer than the backup waits: the
// older backup stays, and the user is told the backup failed.
TEST(LibraryBackup, LibraryLockedThroughTheBackupKeepsTheOlderOne) {
    Library library;
    MakeLarger(library);
    PlantOlderBackup(library);
    fixture::OtherConnection other(library.Path());
    Robot::Message shown = {};
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        other.BeginLargeWrite(20000);
        r.Close(window);
        r.WaitGone(window);
        shown = r.Answer(IDOK, 20000);
        other.Rollback();
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_STREQ(shown.text, "定额库备份失败！");
    EXPECT_STREQ(shown.caption, "提示");
    EXPECT_EQ(shown.icon, 0u);
    EXPECT_EQ(fixture::ReadFileBytes(library.BackupPath()), kOlderBackup);
    EXPECT_EQ(OtherFilesInBackupFolder(library), 0);
}

// A host killed while its window closed leaves the backup's temporary copy
// and its journal behind; the next backup removes them, and nothing else.
TEST(LibraryBackup, LeftoversOfABackupCutShortAreRemovedByTheNextOne) {
    Library library({{"1.0.0", "土石方工程"}});
    PlantOlderBackup(library);
    const CString folder = BackupFolder(library);
    const char* const leftovers[] = {"qvb1A2B.tmp", "qvb1A2B.tmp-journal", "QVB7.TMP", "qvbffff.tmp-journal"};
    const char* const others[] = {"qvb12345.tmp", "qvb1A2B.tmp.txt", "qvbnotes.tmp", "其他库.mdb", "qvb9.mdb"};
    for (const char* name : leftovers) fixture::WriteFileBytes(folder + "\\" + name, "half a copy");
    for (const char* name : others) fixture::WriteFileBytes(folder + "\\" + name, "not ours");
    CreatOutcome outcome = RunCreat(library, [](Robot& r) {
        HWND window = r.MainWindow();
        r.Close(window);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    auto contents = fixture::FolderContents(folder);
    for (const char* name : leftovers) EXPECT_EQ(contents.count(name), 0u) << name;
    for (const char* name : others) EXPECT_EQ(contents.count(name), 1u) << name;
    EXPECT_EQ(contents.size(), 1u + sizeof others / sizeof others[0]);  // and the new backup
    EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
}
