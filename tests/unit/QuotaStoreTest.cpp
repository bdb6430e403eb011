// The quota store without any window.
#include "../../data/QuotaStore.h"
#include "SessionFixture.h"

using fixture::Library;

TEST_F(SessionTest, QuotaStoreLoadsCompleteRowsOfAChapterWithKeysAndLossyMarks) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"1-1", "甲一", "m3", "2", "1.0.0"},
                                                       {nullptr, nullptr, nullptr, nullptr, "1.0.0"},
                                                       {"2-1", "乙一", "m", "1", "2.0.0"},
                                                       {"1-2", "体积", "m3", "2", "1.0.0"}});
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

TEST_F(SessionTest, QuotaStoreWritesOnlyTheFieldsItIsGivenToTheRowOfTheKey) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"1-1", "名", "m3", "2", "1.0.0"}});
    library.Exec("UPDATE [ysdek] SET fxname = '体积m' || char(179)");
    ASSERT_TRUE(db.Open(library.Path()));
    CQuotaStore store(db);
    CString unit("m2");
    QuotaChange change;
    change.unit = &unit;
    int changed = -1;
    ASSERT_TRUE(store.Update(1, "1.0.0", change, changed));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek] WHERE fxname = '体积m' || char(179) AND danw = 'm2'"), 1);
    ASSERT_TRUE(store.Update(1, "2.0.0", change, changed));  // not in that chapter
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Update(1, "1.0.0", QuotaChange(), changed));  // nothing to write, the row is there
    EXPECT_EQ(changed, 1);
    ASSERT_TRUE(store.Delete(1, "2.0.0", changed));
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(store.Delete(1, "1.0.0", changed));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 0);
}

TEST_F(SessionTest, QuotaStoreFindsTheLastCompleteRowAndTellsAFailureFromNotFound) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}}, {{"7-1", "前", "m", "1", "1.0.0"},
                                                       {"7-1", "后", "m", "1", "2.0.0"}});
    library.Exec("INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('7-1', NULL, 'm', 1, '3.0.0')");
    ASSERT_TRUE(db.Open(library.Path()));
    CQuotaStore store(db);
    QuotaRecord found;
    ASSERT_TRUE(store.FindQuota("7-1", found));
    EXPECT_STREQ(found.m_strName, "后");
    EXPECT_STREQ(found.m_strRowKey, "2");
    QuotaRecord none;
    ASSERT_TRUE(store.FindQuota("9-9", none));
    EXPECT_TRUE(none.m_strNumber.IsEmpty());
    long long key = 0;
    ASSERT_TRUE(store.Insert("9-9", "新", "个", 3, "1.0.0", key));
    EXPECT_EQ(key, 4);
    library.Exec("ALTER TABLE [ysdek] RENAME TO hidden");
    QuotaRecord failed;
    EXPECT_FALSE(store.FindQuota("9-9", failed));
}
