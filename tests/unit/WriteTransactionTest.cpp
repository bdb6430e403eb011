// One change of the library as the module makes it: kept as a whole on
// Commit, nothing of it without; one at a time on a session; refused while
// another program writes; a transaction the database ended itself keeps
// nothing; a change rolled back does not make the next one look like
// another program's write.
#include "SessionFixture.h"

#include "../support/OtherConnection.h"

using fixture::Library;

namespace {
const char kInsert[] = "INSERT INTO [index](sura, suraname) VALUES(?, ?)";
}

TEST_F(SessionTest, WriteTransactionKeepsEverythingOnCommitAndNothingBefore) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        ASSERT_TRUE(db.Run(kInsert, {"2.0.0", "甲"}));
        ASSERT_TRUE(db.Run(kInsert, {"3.0.0", "乙"}));
        // Other programs see nothing before the commit.
        EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
        EXPECT_TRUE(change.Commit());
        EXPECT_FALSE(change.Commit());  // once
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0", "3.0.0"}));
}

TEST_F(SessionTest, WriteTransactionNotCommittedLeavesTheFileAsItWas) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    std::string before = library.FileBytes();
    ASSERT_TRUE(db.Open(library.Path()));
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        ASSERT_TRUE(db.Run(kInsert, {"2.0.0", "未完成"}));
        ASSERT_TRUE(db.Run("DELETE FROM [index] WHERE sura = ?", {"1.0.0"}));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_TRUE(library.FileBytes() == before);
    EXPECT_FALSE(fixture::FileExists(library.Path() + "-journal"));
    CWriteTransaction explicitRollback(db);
    ASSERT_TRUE(explicitRollback.IsActive());
    ASSERT_TRUE(db.Run(kInsert, {"2.0.0", "又一次"}));
    explicitRollback.Rollback();
    EXPECT_FALSE(explicitRollback.IsActive());
    EXPECT_FALSE(explicitRollback.Commit());
    EXPECT_TRUE(library.FileBytes() == before);
}

TEST_F(SessionTest, WriteTransactionIsRefusedWithoutALibraryOrInsideAnother) {
    CWriteTransaction none(db);
    EXPECT_FALSE(none.IsActive());
    EXPECT_STREQ(db.LastError(), "the library is not open");

    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    CWriteTransaction first(db);
    ASSERT_TRUE(first.IsActive());
    ASSERT_TRUE(db.Run(kInsert, {"2.0.0", "外"}));
    {
        CWriteTransaction second(db);
        EXPECT_FALSE(second.IsActive());
        EXPECT_STREQ(db.LastError(), "a change is already under way");
    }
    // The refused one took nothing of the first with it.
    EXPECT_TRUE(db.InTransaction());
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}

TEST_F(SessionTest, WriteTransactionWaitsForNoOtherWriterAndIsRefusedAsBusy) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    {
        fixture::OtherConnection other(library.Path());
        other.Exec("BEGIN IMMEDIATE");
        CWriteTransaction change(db);
        EXPECT_FALSE(change.IsActive());
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::Busy);
        other.Rollback();
    }
    EXPECT_TRUE(Change(kInsert, {"2.0.0", "之后"}));
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}

// A trigger's RAISE(ROLLBACK) ends the whole transaction inside the database;
// what the caller meant to go with it must not be kept afterwards.
TEST_F(SessionTest, WriteTransactionEndedByTheDatabaseKeepsNothing) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    library.Exec("CREATE TRIGGER refuse BEFORE INSERT ON [index] WHEN NEW.sura = '9.0.0' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END");
    ASSERT_TRUE(db.Open(library.Path()));
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        ASSERT_TRUE(db.Run(kInsert, {"2.0.0", "前"}));
        EXPECT_FALSE(db.Run(kInsert, {"9.0.0", "被拒绝"}));
        EXPECT_STREQ(db.LastError(), "refused");
        EXPECT_FALSE(db.InTransaction());
        EXPECT_FALSE(change.Commit());
    }
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(Change(kInsert, {"4.0.0", "再"}));
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "4.0.0"}));
}

// A change too large for the page cache writes pages into the file before it
// ends; rolled back, it puts them back. The file is then as this session
// left it, and the next change must not be refused as a rewrite by another.
TEST_F(SessionTest, WriteTransactionRolledBackAfterWritingPagesLetsTheNextChangeThrough) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_TRUE(db.Run("PRAGMA cache_size = 10"));
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        ASSERT_TRUE(db.Run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO [index](sura, suraname) SELECT '5.' || i || '.0', printf('%.200c', 'x') FROM n"));
        ASSERT_GT(fixture::ReadFileBytes(library.Path()).size(), 20u * 4096u);  // spilled into the file itself
    }
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(Change(kInsert, {"2.0.0", "之后"})) << db.LastError().GetString();
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}
