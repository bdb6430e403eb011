// Outer transactions around statements: they nest, a rollback undoes exactly
// its own level, and nothing reaches the file before the outermost commit.
#include "SessionFixture.h"

using fixture::Library;

namespace {
const char kInsert[] = "INSERT INTO [index](sura, suraname) VALUES(?, ?)";
}

TEST_F(SessionTest, InnerRollbackKeepsTheOuterWork) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"2.0.0", "外层"}));
    // A second BeginTrans while one is open starts an inner level instead of failing.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"3.0.0", "内层"}));
    // Ends the inner level only: 3.0.0 is gone, while 2.0.0 stays pending in the outer one.
    EXPECT_TRUE(db.RollbackTrans());
    // Other programs see nothing before the outer commit.
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(db.CommitTrans());
    // Two begins were answered by one rollback and one commit, so no level may remain open.
    EXPECT_FALSE(db.m_pConnection->InTransaction());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}

TEST_F(SessionTest, OuterRollbackUndoesCommittedInnerWork) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    std::string before = library.FileBytes();
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"2.0.0", "内层"}));
    // Committing the inner level only hands its insert to the outer one, which can still undo it.
    EXPECT_TRUE(db.CommitTrans());
    ASSERT_TRUE(db.Execute("DELETE FROM [index] WHERE sura = ?", {"1.0.0"}));
    // Takes back both the insert of the committed inner level and the outer level's own DELETE.
    EXPECT_TRUE(db.RollbackTrans());
    EXPECT_FALSE(db.m_pConnection->InTransaction());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(library.FileBytes() == before);
}

TEST_F(SessionTest, FailedStatementInsideAnOuterTransactionUndoesOnlyItself) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"2.0.0", "前"}));
    // The unknown column makes this statement fail, yet the outer transaction stays open, so the
    // inserts before and after it are committed together.
    EXPECT_FALSE(db.Execute("INSERT INTO [index](sura, nosuchcolumn) VALUES('9.0.0', 'x')"));
    ASSERT_TRUE(db.Execute(kInsert, {"3.0.0", "后"}));
    EXPECT_TRUE(db.CommitTrans());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0", "3.0.0"}));
}

TEST_F(SessionTest, CommitOrRollbackWithoutATransactionFails) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_FALSE(db.RollbackTrans());
    ASSERT_TRUE(db.BeginTrans());
    EXPECT_TRUE(db.CommitTrans());
    // One BeginTrans allows one CommitTrans; the second finds no level to close.
    EXPECT_FALSE(db.CommitTrans());
}

TEST_F(SessionTest, OpeningAnotherLibraryRollsBackAnUnfinishedTransaction) {
    Library& first = MakeLibrary({{"1.0.0", "甲"}});
    Library& second = MakeLibrary({{"1.0.0", "乙"}});
    ASSERT_TRUE(db.Open(first.Path()));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"2.0.0", "未完成"}));
    ASSERT_TRUE(db.Open(second.Path()));
    // The level begun on the first library is not carried over to the second, so there is nothing
    // to commit.
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_EQ(first.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    EXPECT_TRUE(fixture::NobodyHolds(first.Path()));
    // A journal left beside the file would mean that SQLite had not finished the rollback.
    EXPECT_FALSE(fixture::FileExists(first.Path() + "-journal"));
}

// The database may roll the whole transaction back itself; what the caller
// meant to do inside it must then not be kept piece by piece.
TEST_F(SessionTest, OuterTransactionRolledBackByTheDatabaseKeepsNothingAfterwards) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    // RAISE(ROLLBACK) ends the whole transaction, not just the statement, while the caller still
    // has its own level open.
    library.Exec("CREATE TRIGGER refuse BEFORE INSERT ON [index] WHEN NEW.sura = '9.0.0' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END");
    ASSERT_TRUE(db.Open(library.Path()));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute(kInsert, {"2.0.0", "前"}));
    EXPECT_FALSE(db.Execute(kInsert, {"9.0.0", "被拒绝"}));
    // The trigger would let 3.0.0 pass. It is refused because its transaction is gone: run now, it
    // would be saved alone, without the 2.0.0 that was rolled back.
    EXPECT_FALSE(db.Execute(kInsert, {"3.0.0", "后"}));
    // The commit reports failure but still closes the caller's level, which is why the insert of
    // 4.0.0 below is accepted.
    EXPECT_FALSE(db.CommitTrans());
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    // Without an outer transaction statements run again.
    EXPECT_TRUE(db.Execute(kInsert, {"4.0.0", "再"}));
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "4.0.0"}));
}
