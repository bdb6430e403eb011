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

        bool executed = db.Execute(kInsert);
        bool outerBegun = db.BeginTrans();
        if (outerBegun) db.RollbackTrans();
        EXPECT_EQ(executed, c.kept);
        EXPECT_EQ(outerBegun, c.kept);
        if (c.kept) {
            EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
            continue;
        }
        EXPECT_EQ(db.m_pConnection->LastErrorCode(), CSqliteConnection::kFileNoLongerAtPath);
        EXPECT_STREQ(db.LastError(), "定额库文件已被移动、删除或替换，修改未保存。请重新打开定额库。");
        EXPECT_FALSE(db.m_pConnection->InTransaction());
        EXPECT_EQ(fixture::StoredRowsText(movedFile), before);
        if (c.putCopyAtPath) EXPECT_EQ(fixture::StoredRowsText(library.Path()), before);
        // Reading still works: the window keeps showing what it had opened.
        EXPECT_EQ(Column("SELECT * FROM [index]", "suraname"), std::vector<std::string>{"第1章"});
    }
}
