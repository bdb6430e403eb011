// Every change goes to the file the session opened: once the path names
// another file, or none, a change is refused before it starts, with the
// reason, and nothing is written anywhere; the same file moved back is fine.
#include "SessionFixture.h"

using fixture::Library;

namespace {
const char kInsert[] = "INSERT INTO [index](sura, suraname) VALUES('2.0.0', '第2章')";
}  // namespace

TEST_F(SessionTest, ChangesGoOnlyToTheFileThatWasOpened) {
    struct Case {
        const char* what;
        bool putCopyAtPath;  // after moving the folder away
        bool moveBack;
        bool kept;
    };
    const Case cases[] = {
        {"moved away", false, false, false},
        {"replaced by a byte copy", true, false, false},
        {"moved away and back", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library& library = MakeLibrary({{"1.0.0", "第1章"}});
        const std::string before = fixture::StoredRowsText(library.Path());
        const CString folder = library.BaseDir() + "\\定额库";
        const CString moved = library.BaseDir() + "\\moved";
        const CString movedFile = moved + "\\" + library.Name() + ".mdb";
        ASSERT_TRUE(db.Open(library.Path())) << db.LastError().GetString();
        ASSERT_TRUE(::MoveFileA(folder, moved));
        if (c.putCopyAtPath) {
            ::CreateDirectoryA(folder, nullptr);
            fixture::WriteFileBytes(library.Path(), fixture::ReadFileBytes(movedFile));
        }
        if (c.moveBack) ASSERT_TRUE(::MoveFileA(moved, folder));

        bool executed = Change(kInsert);
        EXPECT_EQ(executed, c.kept);
        if (c.kept) {
            EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
            continue;
        }
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::FileNoLongerAtPath);
        EXPECT_STREQ(db.LastError(), "定额库文件已被移动、删除或替换，修改未保存。请重新打开定额库。");
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(fixture::StoredRowsText(movedFile), before);
        if (c.putCopyAtPath) EXPECT_EQ(fixture::StoredRowsText(library.Path()), before);
        // Reading still works: the window keeps showing what it had opened.
        EXPECT_EQ(Column("SELECT * FROM [index]", "suraname"), std::vector<std::string>{"第1章"});
    }
}

namespace {
unsigned long ChangeCounterOf(const std::string& bytes) {
    const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
    return (static_cast<unsigned long>(header[24]) << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
}

// The counter SQLite keeps at offset 24, and its copy at 92 that says the
// header's page count is current.
void SetChangeCounter(std::string& bytes, unsigned long counter) {
    for (size_t offset : {24u, 92u})
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((counter >> (24 - 8 * i)) & 0xFF);
}
}  // namespace

// Another program writes other contents over the file in place: the same
// file, the same size and the same change counter, so SQLite would trust
// its cached pages and write them back over the other program's rows.
TEST_F(SessionTest, ChangeAfterTheFileWasRewrittenInPlaceIsRefused) {
    Library& library = MakeLibrary({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}});
    Library& other = MakeLibrary({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}});
    other.Exec("UPDATE [index] SET suraname = '其他' WHERE sura = '2.0.0'");
    other.Exec("UPDATE [index] SET suraname = '另外' WHERE sura = '1.0.0'");
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_EQ(Column("SELECT * FROM [index]", "suraname"), (std::vector<std::string>{"第1章", "第2章"}));  // in the cache now

    std::string rewritten = other.FileBytes();
    std::string mine = library.FileBytes();
    ASSERT_EQ(rewritten.size(), mine.size());
    SetChangeCounter(rewritten, ChangeCounterOf(mine));
    fixture::OverwriteInPlace(library.Path(), rewritten);
    const std::string theirs = fixture::StoredRowsText(library.Path());

    EXPECT_FALSE(Change(kInsert));
    EXPECT_EQ(db.LastErrorKind(), DbErrorKind::FileNoLongerAtPath);
    EXPECT_STREQ(db.LastError(), "定额库文件已被移动、删除或替换，修改未保存。请重新打开定额库。");
    EXPECT_EQ(fixture::StoredRowsText(library.Path()), theirs);
    EXPECT_TRUE(fixture::ReadFileBytes(library.Path()) == rewritten);
    // And stays refused: the cached pages are still not the file's.
    EXPECT_FALSE(Change(kInsert));
    EXPECT_TRUE(fixture::ReadFileBytes(library.Path()) == rewritten);
}

// Changes another program makes through SQLite count the change counter up;
// SQLite then reads the file again, and the next change is the session's own.
TEST_F(SessionTest, ChangesThroughSqliteByAnotherProgramLetTheNextChangeThrough) {
    Library& library = MakeLibrary({{"1.0.0", "第1章"}});
    ASSERT_TRUE(db.Open(library.Path()));
    for (const char* sql : {"INSERT INTO [index](sura, suraname) VALUES('3.0.0', '他人')", "UPDATE [index] SET suraname = '改' WHERE sura = '1.0.0'"}) {
        SCOPED_TRACE(sql);
        library.Exec(sql);
        ASSERT_TRUE(Change("DELETE FROM [index] WHERE sura = '2.0.0'")) << db.LastError().GetString();
        ASSERT_TRUE(Change(kInsert)) << db.LastError().GetString();
    }
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "3.0.0", "2.0.0"}));
}
