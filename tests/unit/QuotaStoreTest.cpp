// The quota store without any window.
#include "../../data/ChapterStore.h"
#include "../../data/QuotaStore.h"
#include "SessionFixture.h"

using fixture::Library;

// The keys follow the order of insertion, 1 to 4. Row 2 has NULL fields and row 3 belongs to
// another chapter, so rows 1 and 4 are what the chapter loads.
TEST_F(SessionTest, QuotaStoreLoadsCompleteRowsOfAChapterWithKeysAndLossyMarks) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"1-1", "甲一", "m3", "2", "1.0.0"},
                                                       {nullptr, nullptr, nullptr, nullptr, "1.0.0"},
                                                       {"2-1", "乙一", "m", "1", "2.0.0"},
                                                       {"1-2", "体积", "m3", "2", "1.0.0"}});
    // char(179) is the superscript three, which the ANSI code page can't hold. The name must
    // therefore come back marked lossy, and the number of the same row must not.
    library.Exec("UPDATE [ysdek] SET fxname = '体积m' || char(179) WHERE denumber = '1-2'");
    ASSERT_TRUE(db.Open(library.Path()));
    CQuotaRows loaded;
    ASSERT_TRUE(CQuotaStore(db).LoadChapter("1.0.0", loaded));
    std::vector<QuotaRow> rows;
    for (size_t i = 0; i < loaded.size(); ++i) rows.push_back(loaded.AnsiRow(i));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_STREQ(rows[0].unitCode, "2");
    EXPECT_EQ(rows[1].key, 4);
    EXPECT_TRUE(rows[1].lossy[QuotaRow::Name]);
    EXPECT_FALSE(rows[1].lossy[QuotaRow::Number]);
}

TEST_F(SessionTest, QuotaStoreWritesOnlyTheFieldsItIsGivenToTheRowOfTheKeyWhileItHoldsWhatWasShown) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"1-1", "名", "m3", "2", "1.0.0"}});
    library.Exec("UPDATE [ysdek] SET fxname = '体积m' || char(179)");
    ASSERT_TRUE(db.Open(library.Path()));
    CQuotaStore store(db);
    CQuotaRows read;
    ASSERT_TRUE(store.LoadChapter("1.0.0", read));
    ASSERT_EQ(read.size(), 1u);
    QuotaShown shown;
    // What was shown is taken from the UTF-16 fields. The ANSI form of this name has lost its last
    // character and would no longer equal the stored text that Update compares with.
    for (int f = 0; f < QuotaRow::FieldCount; ++f) shown.fields[f] = read.Field(0, f);
    CString unit("m2");
    // A field left unset in the change isn't written. Only the unit is set here, and the count
    // below proves that the name kept the character the code page lacks.
    QuotaChange change;
    change.unit = &unit;
    // Starts at a value no update reports, so a count left unwritten can't pass for a result.
    int changed = -1;
    ASSERT_TRUE(store.Update(1, "1.0.0", shown, change, changed));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE fxname = '体积m' || char(179) AND danw = 'm2'"), 1);
    // The unit shown is no longer the one stored: the row is left alone.
    ASSERT_TRUE(store.Update(1, "1.0.0", shown, QuotaChange(), changed));
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.LoadChapter("1.0.0", read));
    // The shown fields are read anew and now hold "m2", so the wrong chapter is the only reason
    // left for the next update to change nothing.
    for (int f = 0; f < QuotaRow::FieldCount; ++f) shown.fields[f] = read.Field(0, f);
    ASSERT_TRUE(store.Update(1, "2.0.0", shown, change, changed));  // not in that chapter
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Update(1, "1.0.0", shown, QuotaChange(), changed));  // nothing to write, the row is there
    EXPECT_EQ(changed, 1);
    // A row that isn't in the given chapter is no failure: the call returns true and reports 0
    // changed rows.
    ASSERT_TRUE(store.Delete(1, "2.0.0", changed));
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Delete(1, "1.0.0", changed));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 0);
}

// Codes stored as numbers in untyped columns, in both tables: every
// statement of both stores compares them the same way.
TEST_F(SessionTest, ChapterCodesStoredAsNumbersAreTheSameCodeToBothStores) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {});
    // Columns without a type keep values as they were given, so the three rows hold the integer 5,
    // the text '5' and the text '5.0' as their chapter code. The first two must both answer to the
    // code "5".
    library.Exec("DROP TABLE [ysdek]; CREATE TABLE [ysdek](id INTEGER PRIMARY KEY AUTOINCREMENT, denumber, fxname, "
                 "danw, unitcode, sura); INSERT INTO [index](sura, suraname) VALUES(5, '数字码'); "
                 "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('5-1', '名', 'm', 1, 5), "
                 "('5-2', '另', 'm', 1, '5'), ('5-3', '别', 'm', 1, '5.0')");
    ASSERT_TRUE(db.Open(library.Path()));
    bool hasRows = false;
    ASSERT_TRUE(CChapterStore(db).HasQuotaRows("5", hasRows));
    EXPECT_TRUE(hasRows);
    CQuotaStore store(db);
    CQuotaRows read;
    ASSERT_TRUE(store.LoadChapter("5", read));
    ASSERT_EQ(read.size(), 2u);  // not '5.0', another text
    QuotaShown shown;
    for (int f = 0; f < QuotaRow::FieldCount; ++f) shown.fields[f] = read.Field(0, f);
    CString name("改");
    QuotaChange change;
    change.name = &name;
    int changed = 0;
    // The first row holds its code as the integer 5, yet the update is given the text "5" and must
    // still find it.
    ASSERT_TRUE(store.Update(read.Key(0), "5", shown, change, changed));
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(store.Delete(read.Key(1), "5", changed));
    EXPECT_EQ(changed, 1);
    // In an untyped column `sura = 5` matches the integer only, not the text '5'. The count so
    // shows that the update hit the first row and left its code a number.
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE fxname = '改' AND sura = 5"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 2);
    int renamed = 0;
    // Key 2 is the chapter inserted above with a numeric code; the fixture's own chapter took key
    // 1.
    ASSERT_TRUE(CChapterStore(db).Rename(2, "5", "新", renamed));
    EXPECT_EQ(renamed, 1);
}

TEST_F(SessionTest, QuotaStoreFindsTheLastCompleteRowAndTellsAFailureFromNotFound) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"7-1", "前", "m", "1", "1.0.0"},
                                                       {"7-1", "后", "m", "1", "2.0.0"}});
    // This row has the highest key of the three but no name, so it isn't complete and the search
    // must settle for key 2.
    library.Exec("INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('7-1', NULL, 'm', 1, '3.0.0')");
    ASSERT_TRUE(db.Open(library.Path()));
    CQuotaStore store(db);
    QuotaRecord found;
    ASSERT_TRUE(store.FindQuota("7-1", found));
    EXPECT_STREQ(found.m_strName, "后");
    EXPECT_STREQ(found.m_strRowKey, "2");
    QuotaRecord none;
    // Not found is told by a true result with an empty number; false is kept for a statement that
    // failed.
    ASSERT_TRUE(store.FindQuota("9-9", none));
    EXPECT_TRUE(none.m_strNumber.IsEmpty());
    long long key = 0;
    ASSERT_TRUE(store.Insert("9-9", "新", "个", 3, "1.0.0", key));
    // Keys 1 to 3 are taken, the incomplete row's included.
    EXPECT_EQ(key, 4);
    // With the table renamed the query can't run. The quota was stored just before, so an empty
    // answer here would wrongly say that it doesn't exist.
    library.Exec("ALTER TABLE [ysdek] RENAME TO hidden");
    QuotaRecord failed;
    EXPECT_FALSE(store.FindQuota("9-9", failed));
}
