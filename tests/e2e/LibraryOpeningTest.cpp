// A library file the window could not work with is refused before the window
// opens: one message box that says why, with the file's path; Creat returns
// false, and nothing is shown, backed up or written.
#include <gtest/gtest.h>

#include <functional>

#include "Harness.h"
#include "../support/OtherConnection.h"

using fixture::Library;
using fixture::Options;
using robot::Robot;

namespace {
// Both texts are only the tail of a message: the tests put "无法打开定额库：", the library's path and a
// line break in front before comparing.
const char kNotALibrary[] = "该文件不是定额库文件，或已损坏。";
const char kLocked[] = "定额库正被其他程序使用（已锁定），请稍后再试。";

// Message boxes share the dialog class #32770 with the library window, so the title tells them
// apart: a refusal box is captioned "提示" and does not match.
bool MainWindowShown(Robot& r) {
    for (HWND window : r.Windows("#32770"))
        if (::IsWindowVisible(window) && Robot::Text(window) == "定额库") return true;
    return false;
}

// The two flags start as true, the failing value, so a script that breaks off before it has looked
// cannot pass ExpectRefusal by default.
struct Refused {
    CreatOutcome outcome;
    Robot::Message shown = {};
    HWND owner = nullptr;
    bool windowShown = true;
    bool otherDialog = true;
};

// Runs Creat on a library expected to be refused and records what the user would see. waitMs
// bounds the wait for the box and has to exceed the time the module spends before giving up on a
// locked file.
Refused OpenRefused(const Library& library, HostFrame& frame, int waitMs = robot::kWaitMs) {
    Refused seen;
    seen.outcome = RunCreat(library, [&](Robot& r) {
        HWND box = r.WaitMessageBox(waitMs);
        // Owner and main window are looked up while the box is still up; once Answer has dismissed
        // it, its handle no longer names a window to ask.
        seen.owner = ::GetWindow(box, GW_OWNER);
        seen.windowShown = MainWindowShown(r);
        seen.shown = r.Answer();
        seen.otherDialog = !r.NoOtherDialog(nullptr);
    }, frame.Parent());
    return seen;
}

// An unchanged dir is part of the refusal: a session that ran through leaves the backup's path
// there instead. The backup folder must not even have been created.
void ExpectRefusal(const Refused& seen, const Library& library, const CString& text) {
    EXPECT_EQ(seen.outcome.robotError, "");
    EXPECT_FALSE(seen.outcome.result);
    EXPECT_STREQ(seen.shown.text, text);
    EXPECT_STREQ(seen.shown.caption, "提示");
    EXPECT_EQ(seen.shown.icon, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_FALSE(seen.shown.hasCancel);
    EXPECT_FALSE(seen.windowShown);
    EXPECT_FALSE(seen.otherDialog);
    EXPECT_STREQ(seen.outcome.dir, library.BaseDir());
    EXPECT_FALSE(fixture::FileExists(library.BaseDir() + "\\备份定额库"));
}

// A linear congruential generator with a fixed seed, so every run writes the same bytes. Unsigned
// arithmetic wraps modulo 2^32, and bits 16 to 23 of each state become the byte: the first state
// is 3554416254, which gives 0xDC, so the result cannot start with SQLite's "SQLite format 3"
// header.
std::string RandomBytes(size_t count) {
    std::string bytes;
    unsigned seed = 12345;
    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

std::string SampleFile(const char* name) { return fixture::ReadFileBytes(CString(QV_TEST_FIXTURES "/") + name); }
}  // namespace

TEST(LibraryOpening, FilesTheWindowCannotWorkWithAreRefusedBeforeItOpens) {
    // The temporary Library is gone after this statement; only its bytes are kept, for the case
    // that writes half of them.
    const std::string realBytes = Library({{"1.0.0", "土石方工程"}, {"1.1.0", "人工土方"}},
                                          {{"1-1", "人工挖土方", "m3", "3", "1.1.0"}}).FileBytes();
    // The length is passed because the literal starts with a NUL, where a plain C string would end
    // at once. 4 + 15 + 1 bytes make 20, and 4076 more fill up 4096.
    std::string aceHeader = std::string("\0\1\0\0Standard ACE DB\0", 20) + RandomBytes(4076);
    const std::string accessSample = SampleFile("access2000-made-by-access.mdb");
    ASSERT_GT(accessSample.size(), 4096u);
    Options noChapterTable, noQuotaTable, neitherTable;
    noChapterTable.createChapterTable = false;
    noQuotaTable.createQuotaTable = false;
    neitherTable.createChapterTable = neitherTable.createQuotaTable = false;

    struct Case {
        const char* what;
        Options options;
        // Runs before the host call; null leaves the library as its options created it.
        std::function<void(Library&)> prepare;
        const char* reason;  // after the path; null: an Access file
    };
    // The lambdas capture the byte strings above by reference, so those must outlive this table.
    // With both tables absent, the message names [index] alone.
    const Case cases[] = {
        {"random bytes", Options(), [&](Library& l) { fixture::WriteFileBytes(l.Path(), RandomBytes(8192)); }, kNotALibrary},
        {"empty file", Options(), [](Library& l) { fixture::WriteFileBytes(l.Path(), ""); }, kNotALibrary},
        {"text file", Options(), [](Library& l) { fixture::WriteFileBytes(l.Path(), "[index]\r\n1.0.0 土石方工程\r\n"); }, kNotALibrary},
        {"library cut short", Options(), [&](Library& l) { fixture::WriteFileBytes(l.Path(), realBytes.substr(0, realBytes.size() / 2)); },
         kNotALibrary},
        {"first page damaged", Options(), [](Library& l) { fixture::DamagePage(l.Path(), 1); }, kNotALibrary},
        {"an SQLite file of something else", neitherTable, [](Library& l) { l.Exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)"); },
         "文件中缺少数据表 [index]。"},
        {"no quota table", noQuotaTable, nullptr, "文件中缺少数据表 [ysdek]。"},
        {"no chapter table", noChapterTable, nullptr, "文件中缺少数据表 [index]。"},
        {"quota table without unitcode", noQuotaTable,
         [](Library& l) { l.Exec("CREATE TABLE [ysdek](id INTEGER PRIMARY KEY, denumber TEXT, fxname TEXT, danw TEXT, sura TEXT)"); },
         "数据表 [ysdek] 缺少字段 unitcode。"},
        {"chapter table without suraname", noChapterTable,
         [](Library& l) { l.Exec("CREATE TABLE [index](id INTEGER PRIMARY KEY, sura TEXT, name TEXT)"); },
         "数据表 [index] 缺少字段 suraname。"},
        {"Access 2000 file made by Access", Options(), [&](Library& l) { fixture::WriteFileBytes(l.Path(), accessSample); }, nullptr},
        {"Access 2007 file", Options(), [&](Library& l) { fixture::WriteFileBytes(l.Path(), aceHeader); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library(c.options);
        if (c.prepare) c.prepare(library);
        // Taken after prepare, so the comparison at the end sees only what the call itself
        // changed.
        auto before = fixture::FolderContents(library.BaseDir());
        HostFrame frame;
        Refused seen = OpenRefused(library, frame);
        CString path = library.Path();
        CString expected = "无法打开定额库：" + path + "\n";
        if (c.reason) {
            expected += c.reason;
        } else {
            // An Access file is read through its driver; the driver's own reason follows.
            expected += "该 Access 文件不是定额库，或 Access 驱动程序不能读取它。\n";
            // Cuts off the driver's own wording, which the test does not fix. A text shorter than
            // expected stays whole and still fails the comparison.
            seen.shown.text = seen.shown.text.Left(expected.GetLength());
        }
        ExpectRefusal(seen, library, expected);
        EXPECT_EQ(seen.owner, frame.Handle());
        EXPECT_TRUE(fixture::FolderContents(library.BaseDir()) == before) << "files changed in " << library.BaseDir().GetString();
    }
}

// Held by another program beyond the busy timeout: refused with the reason;
// once the other program lets go, the same library opens and is backed up.
TEST(LibraryOpening, LibraryLockedByAnotherProgramIsRefusedAndOpensOnceReleased) {
    struct Case {
        const char* what;
        bool sqliteLock;  // else the file is held open sharing nothing
    };
    for (const Case& c : {Case{"file held without sharing", false}, Case{"write lock of another connection", true}}) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "土石方工程"}});
        std::string rowsBefore = fixture::StoredRowsText(library.Path());
        HostFrame frame;
        Refused seen;
        {
            // Whichever holder is used lives only in this block; its end releases the file before
            // the library is opened again.
            std::unique_ptr<fixture::ExclusiveLock> handle;
            std::unique_ptr<fixture::OtherConnection> other;
            if (c.sqliteLock) {
                other.reset(new fixture::OtherConnection(library.Path()));
                other->HoldExclusive();
            } else {
                handle.reset(new fixture::ExclusiveLock(library.Path()));
                ASSERT_TRUE(handle->Held());
            }
            // The unsigned difference stays right when the tick count wraps: from 4294967000 to
            // 1204 is 1500 ms.
            DWORD start = ::GetTickCount();
            seen = OpenRefused(library, frame, 15000);  // the module waits out its busy timeout first
            EXPECT_GE(::GetTickCount() - start, 1500u) << "refused without waiting for the other program";
        }
        ExpectRefusal(seen, library, "无法打开定额库：" + library.Path() + "\n" + kLocked);

        // -1 is no possible item count, so a script that never got this far differs from an empty
        // tree. The library's single chapter gives 1.
        int treeItems = -1;
        CreatOutcome reopened = RunCreat(library, [&](Robot& r) {
            HWND window = r.MainWindow();
            treeItems = static_cast<int>(::SendMessageA(::GetDlgItem(window, ids::kTree), TVM_GETCOUNT, 0, 0));
            r.Close(window);
            r.WaitGone(window);
        });
        EXPECT_EQ(reopened.robotError, "");
        EXPECT_TRUE(reopened.result);
        EXPECT_EQ(treeItems, 1);
        // Compared with the rows read before the lock, so neither the refused attempt nor the
        // reopening may have altered them.
        EXPECT_EQ(fixture::StoredRowsText(library.BackupPath()), rowsBefore);
    }
}
