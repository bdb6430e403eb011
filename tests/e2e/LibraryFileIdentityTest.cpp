// The window writes only to the file it opened: when another program moves
// the library away or puts another file at its path, every change is refused
// with a message and stored in neither file.
#include <gtest/gtest.h>

#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
const char kNoLongerThere[] = "定额库文件已被移动、删除或替换，修改未保存。请重新打开定额库。";

void ExpectRefused(const Robot::Message& shown) {
    EXPECT_STREQ(shown.text, kNoLongerThere);
    EXPECT_STREQ(shown.caption, "Quarnvale");
    EXPECT_EQ(shown.icon, 0u);
    EXPECT_FALSE(shown.hasCancel);
}
}  // namespace

TEST(LibraryFileIdentity, ChangesAfterTheFileWasMovedOrReplacedAreRefusedAndStoredNowhere) {
    struct Case {
        const char* what;
        bool replaced;  // a byte copy of the library is put at its path
    };
    for (const Case& c : {Case{"moved away", false}, Case{"replaced by a copy of itself", true}}) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}}, {{"2-1", "砌砖", "m3", "3", "2.0.0"}});
        const std::string rowsBefore = fixture::StoredRowsText(library.Path());
        const CString folder = library.BaseDir() + "\\定额库";
        const CString moved = library.BaseDir() + "\\定额库-移走";
        const CString movedFile = moved + "\\" + library.Name() + ".mdb";
        Robot::Message onChapter = {}, onQuota = {}, backup = {};
        std::string outlineBefore, outlineAfter, listBefore, listAfter, shownAgain;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            outlineBefore = Robot::TreeOutline(main.tree, true);
            // Another program moves the library's folder away (and puts a copy back).
            if (!::MoveFileA(folder, moved)) throw std::runtime_error("cannot move the library folder");
            if (c.replaced) {
                ::CreateDirectoryA(folder, nullptr);
                fixture::WriteFileBytes(library.Path(), fixture::ReadFileBytes(movedFile));
            }

            chapter_steps::Choose(r, main.tree, {"第1章"}, ids::kMenuAddChapter);
            chapter_steps::TypeName(r, "新的一章");
            onChapter = r.Answer();
            r.Sync();
            outlineAfter = Robot::TreeOutline(main.tree, true);

            SelectChapter(r, main, {"第2章"});
            listBefore = ListOutline(main.list);
            r.Click(main.window, ids::kAdd);
            HWND editor = WaitEditor(r);
            Fill(r, editor, {"2-2", "砌块", "m3", "m3"});
            r.Click(editor, IDOK);
            onQuota = r.Answer();
            editor = WaitEditor(r);
            shownAgain = Joined(Read(r, editor));
            r.Click(editor, IDCANCEL);
            r.WaitGone(editor);
            r.Sync();
            listAfter = ListOutline(main.list);

            CloseMain(r, main);
            if (!c.replaced) backup = r.Answer();  // nothing left at the path to back up
        });
        EXPECT_EQ(outcome.robotError, "");
        ExpectRefused(onChapter);
        ExpectRefused(onQuota);
        EXPECT_EQ(outlineAfter, outlineBefore);
        EXPECT_EQ(shownAgain, "2-2|砌块|m3|m3");
        EXPECT_EQ(listAfter, listBefore);
        EXPECT_EQ(fixture::StoredRowsText(movedFile), rowsBefore);
        if (c.replaced) {
            EXPECT_EQ(fixture::StoredRowsText(library.Path()), rowsBefore);
        } else {
            EXPECT_FALSE(fixture::FileExists(library.Path()));
            EXPECT_STREQ(backup.text, "定额库备份失败！");
        }
    }
}

namespace {
unsigned long ChangeCounterOf(const std::string& bytes) {
    const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
    return (static_cast<unsigned long>(header[24]) << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
}

// The header's change counter (offset 24) and its copy at 92.
void SetChangeCounter(std::string& bytes, unsigned long counter) {
    for (size_t offset : {24u, 92u})
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((counter >> (24 - 8 * i)) & 0xFF);
}
}  // namespace

// Another program writes a different library over the file in place, of the
// same size and with the same change counter: SQLite would keep the window's
// cached pages and write them back over the other program's rows. The next
// change is refused and told, and the other program's rows stay.
TEST(LibraryFileIdentity, ChangeAfterAnotherProgramRewroteTheFileInPlaceIsRefusedAndTheirRowsStay) {
    Library library({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}}, {{"2-1", "砌砖", "m3", "3", "2.0.0"}});
    Library theirs({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}}, {{"2-1", "砌砖", "m3", "3", "2.0.0"}});
    theirs.Exec("UPDATE [index] SET suraname = '他们' WHERE sura = '2.0.0'");
    theirs.Exec("UPDATE [ysdek] SET fxname = '砌块' WHERE denumber = '2-1'");
    std::string rewritten = theirs.FileBytes();
    std::string rowsOfTheirs;
    Robot::Message onChapter = {}, onQuota = {};
    std::string outlineBefore, outlineAfter;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第2章"});
        outlineBefore = Robot::TreeOutline(main.tree, true);
        std::string mine = library.FileBytes();
        if (mine.size() != rewritten.size()) throw std::runtime_error("the two libraries differ in size");
        SetChangeCounter(rewritten, ChangeCounterOf(mine));
        fixture::OverwriteInPlace(library.Path(), rewritten);
        rowsOfTheirs = fixture::StoredRowsText(library.Path());

        chapter_steps::Choose(r, main.tree, {"第1章"}, ids::kMenuAddChapter);
        chapter_steps::TypeName(r, "新的一章");
        onChapter = r.Answer();
        r.Sync();
        outlineAfter = Robot::TreeOutline(main.tree, true);

        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"2-2", "砌块", "m3", "m3"});
        r.Click(editor, IDOK);
        onQuota = r.Answer();
        editor = WaitEditor(r);
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    ExpectRefused(onChapter);
    ExpectRefused(onQuota);
    EXPECT_EQ(outlineAfter, outlineBefore);
    EXPECT_EQ(rowsOfTheirs, fixture::StoredRowsText(theirs.Path()));  // their library, read at the path
    EXPECT_EQ(fixture::StoredRowsText(library.Path()), rowsOfTheirs);
}
