// The chapter store without any window: a fixture library in, rows, keys
// and change counts out.
#include "../../data/ChapterStore.h"
#include "../../data/WriteTransaction.h"
#include "SessionFixture.h"

using fixture::Library;
using fixture::Options;

namespace {
std::vector<std::string> Codes(const ChapterRows& rows) {
    std::vector<std::string> codes;
    for (const ChapterRow& row : rows.rows) codes.push_back(row.codeNull ? "<null>" : row.code.GetString());
    return codes;
}
}  // namespace

TEST_F(SessionTest, ChapterStoreLoadsRowsInKeyOrderWithKeysNullsAndNamesTheCodePageLacks) {
    Library& library = MakeLibrary({{"2.0.0", "乙"}, {nullptr, "无码"}, {"1.0.0", nullptr}});
    library.Exec("UPDATE [index] SET suraname = 'm' || char(179) WHERE sura = '2.0.0'");
    ASSERT_TRUE(db.Open(library.Path()));
    CChapterStore store(db);
    ChapterRows rows;
    ASSERT_TRUE(store.LoadRows(rows));
    ASSERT_EQ(Codes(rows), (std::vector<std::string>{"2.0.0", "<null>", "1.0.0"}));
    EXPECT_EQ(rows.rows[0].key, 1);
    EXPECT_EQ(rows.rows[2].key, 3);
    EXPECT_EQ(rows.Name(rows.rows[0]), std::wstring_view(L"m\u00b3"));
    EXPECT_TRUE(rows.rows[2].nameNull);
    // The names as UTF-16, each ended in the one buffer; NULL as the empty name.
    EXPECT_EQ(rows.Name(rows.rows[1]), std::wstring_view(L"\u65e0\u7801"));
    EXPECT_EQ(rows.Name(rows.rows[2]), std::wstring_view());
    EXPECT_EQ(rows.NameText(rows.rows[1])[2], L'\0');
    std::vector<CString> codes;
    ASSERT_TRUE(store.CodesInUse(codes));
    EXPECT_EQ(codes.size(), 2u);  // the NULL code is left out
}

// Codes of every kind a file may hold (numbers and blobs where the column has
// no type, text in and outside the code page) come out of the bulk read as
// the single-value read gives them, names likewise as UTF-16.
TEST_F(SessionTest, ChapterStoreLoadsEveryStoredKindOfCodeAsTheValueReadAlone) {
    Options options;
    options.createChapterTable = false;
    Library& library = MakeLibrary({}, {}, options);
    library.Exec("CREATE TABLE [index](id INTEGER PRIMARY KEY AUTOINCREMENT, sura, suraname)");
    library.Exec("INSERT INTO [index](sura, suraname) VALUES('12.3.4', 'a'), (7, 8), (-42, 2.5), (2.5, 'b'), (3.0, 'c'),"
                 " (X'312E302E30', X'6E6D'), ('', ''), ('一.0.0', '节'), ('m' || char(128512) || '.0', 'm' || char(179)),"
                 " (NULL, NULL), ('A' || char(26376) || '.1.0', 'x')");
    ASSERT_TRUE(db.Open(library.Path()));
    ChapterRows rows;
    ASSERT_TRUE(CChapterStore(db).LoadRows(rows));
    std::vector<std::string> readAlone = Column("SELECT sura FROM [index] ORDER BY id", "sura");
    EXPECT_EQ(Codes(rows), readAlone);
    EXPECT_EQ(Codes(rows), (std::vector<std::string>{"12.3.4", "7", "-42", "2.5", "3", "1.0.0", "", "一.0.0", "m??.0", "<null>", "A月.1.0"}));
    const std::wstring_view names[] = {L"a", L"8", L"2.5", L"b", L"c", L"nm", L"", L"\u8282", L"m\u00b3", L"", L"x"};
    ASSERT_EQ(rows.rows.size(), std::size(names));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        EXPECT_EQ(rows.Name(rows.rows[i]), names[i]) << i;
        EXPECT_EQ(rows.rows[i].key, static_cast<long long>(i) + 1);
    }
    EXPECT_FALSE(rows.rows[6].codeNull);  // empty, not NULL
    EXPECT_TRUE(rows.rows[9].codeNull);
    EXPECT_TRUE(rows.rows[9].nameNull);
}

TEST_F(SessionTest, ChapterStoreFindsRowsByKeyAndCode) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}, {nullptr, "无码"}, {"1.1.0", "节"}, {"2.0.0", "乙"}});
    library.Exec("INSERT INTO [index](sura, suraname) VALUES(5, '数字')");  // TEXT affinity keeps it as '5'
    ASSERT_TRUE(db.Open(library.Path()));
    CChapterStore store(db);
    struct Case {
        long long key;
        const char* code;
        bool present;
    };
    const Case cases[] = {{1, "1.0.0", true}, {1, "1.1.0", false}, {9, "1.0.0", false}, {5, "5", true}};
    for (const Case& c : cases) {
        bool present = !c.present;
        ASSERT_TRUE(store.RowHasCode(c.key, c.code, present));
        EXPECT_EQ(present, c.present) << c.key << " " << c.code;
    }
    ChapterRow next;
    bool found = false;
    ASSERT_TRUE(store.NextCodedRow(1, next, found));  // the row without a code is passed over
    EXPECT_TRUE(found);
    EXPECT_EQ(next.key, 3);
    EXPECT_STREQ(next.code, "1.1.0");
    ASSERT_TRUE(store.NextCodedRow(5, next, found));
    EXPECT_FALSE(found);
}

// A row moved to a new key is found again by its code, unless the code is
// not unique or gone.
TEST_F(SessionTest, ChapterStoreLocatesAMovedRowByItsCode) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}, {"2.0.0", "乙"}, {"3.0.0", "丙"}, {"3.0.0", "丙二"}});
    library.Exec("INSERT INTO [index](sura, suraname) SELECT sura, suraname FROM [index] WHERE id = 2; DELETE FROM [index] WHERE id = 2");
    ASSERT_TRUE(db.Open(library.Path()));
    CChapterStore store(db);
    struct Case {
        long long key;
        const char* code;
        bool found;
        long long now;
    };
    const Case cases[] = {{1, "1.0.0", true, 1}, {2, "2.0.0", true, 5}, {3, "3.0.0", true, 3}, {9, "3.0.0", false, 0},
                          {9, "4.0.0", false, 0}};
    for (const Case& c : cases) {
        long long now = 0;
        bool found = !c.found;
        ASSERT_TRUE(store.LocateRow(c.key, c.code, now, found));
        EXPECT_EQ(found, c.found) << c.key << " " << c.code;
        if (c.found) EXPECT_EQ(now, c.now) << c.key << " " << c.code;
    }
}

// The stored order carries the hierarchy: the new row comes right behind the
// reference, the rows behind it follow with every column, and the rows
// before keep their keys.
TEST_F(SessionTest, ChapterStoreInsertsBehindAReferenceRowKeepingEveryColumn) {
    Options options;
    options.chapterExtra = ", note TEXT DEFAULT 'x'";
    Library& library = MakeLibrary({{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"2.0.0", "c2"}, {"2.1.0", "s21"}}, {}, options);
    library.Exec("UPDATE [index] SET note = 'kept' WHERE sura = '2.1.0'");
    ASSERT_TRUE(db.Open(library.Path()));
    CChapterStore store(db);
    long long key = 0;
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        ASSERT_TRUE(store.InsertAfter(2, "1.2.0", "s12", key));
        ASSERT_TRUE(change.Commit());
    }
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.1.0", "1.2.0", "2.0.0", "2.1.0"}));
    std::vector<fixture::StoredChapter> rows = library.Chapters();
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_EQ(rows[1].key, 2);
    EXPECT_EQ(rows[2].key, key);
    EXPECT_GT(rows[3].key, key);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE sura = '2.1.0' AND note = 'kept'"), 1);
    // Behind the last row nothing moves.
    ASSERT_TRUE(store.InsertAfter(rows[4].key, "2.2.0", "s22", key));
    EXPECT_EQ(library.ChapterCodes().back(), "2.2.0");
}

TEST_F(SessionTest, ChapterStoreRenamesAndDeletesOnlyTheRowOfTheKey) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}, {"4.0.0", "重码一"}, {"4.0.0", "重码二"}});
    ASSERT_TRUE(db.Open(library.Path()));
    CChapterStore store(db);
    int changed = -1;
    ASSERT_TRUE(store.Rename(3, "4.0.0", "改", changed));
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(store.Rename(3, "1.0.0", "错码", changed));  // the key's row carries another code
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Delete(9, "4.0.0", changed));
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Delete(2, "4.0.0", changed));
    EXPECT_EQ(changed, 1);
    std::vector<fixture::StoredChapter> rows = library.Chapters();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].name, "改");
}

// While one change holds the write lock, another program can read but not write.
TEST_F(SessionTest, AWriteTransactionHoldsOffOtherWritersUntilItEnds) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}});
    ASSERT_TRUE(db.Open(library.Path()));
    CDeDatabase other;
    ASSERT_TRUE(other.Open(library.Path()));
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive());
        long long key = 0;
        ASSERT_TRUE(CChapterStore(db).Append("2.0.0", "乙", key));
        CWriteTransaction second(other);
        EXPECT_FALSE(second.IsActive());
        EXPECT_EQ(other.LastErrorKind(), DbErrorKind::Busy);
        // Not committed: the destructor rolls it back.
    }
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0"}));
    CWriteTransaction afterwards(other);
    EXPECT_TRUE(afterwards.IsActive());
}
