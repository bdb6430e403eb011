// Statements and rows: values read as text, NULL flagged, bound values kept
// exactly, and a statement the database rejects changes nothing.
#include "SessionFixture.h"

using fixture::Library;
using fixture::Options;

TEST_F(SessionTest, MissingTableMakesItsStatementsFailWithTheReasonKept) {
    Options options;
    // The file gets its chapter table but no [ysdek], so the insert and the query below both fail
    // on the table's name.
    options.createQuotaTable = false;
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}}, {}, options);
    ASSERT_TRUE(db.Open(library.Path()));
    EXPECT_FALSE(Change("INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES('1-1', 'a', 'm', 1, '1.0.0')"));
    // Find returns -1 for text that does not occur, so this asserts that the database's own reason
    // is in the message.
    EXPECT_NE(db.LastError().Find("no such table"), -1) << db.LastError().GetString();
    EXPECT_FALSE(Query("SELECT * FROM [ysdek] WHERE sura = ?", {"1.0.0"}));
    EXPECT_NE(db.LastError().Find("ysdek"), -1) << db.LastError().GetString();
    // After a failed query the rows stand at their end, so a caller looping until IsEOF reads
    // nothing instead of rows from an earlier query.
    EXPECT_TRUE(rows.IsEOF());
    // The connection stays usable for the table that is there.
    EXPECT_TRUE(Change("INSERT INTO [index](sura, suraname) VALUES(?, ?)", {"2.0.0", "砌筑工程"}));
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0"}));
}

TEST_F(SessionTest, NullIsFlaggedWithEmptyTextAndNeverReadAsText) {
    Library& library = MakeLibrary({{nullptr, nullptr}, {"", ""}, {"0", "0"}});
    library.AddQuotas({{nullptr, nullptr, nullptr, nullptr, nullptr}});
    ASSERT_TRUE(db.Open(library.Path()));
    struct Expected {
        bool isNull;
        const char* text;
    };
    // In the order the chapters were added: NULL, then empty text, then "0". The first two give
    // the same text, so only the flag tells them apart.
    const Expected expected[] = {{true, ""}, {false, ""}, {false, "0"}};
    ASSERT_TRUE(Query("SELECT * FROM [index]"));
    for (const Expected& want : expected) {
        ASSERT_FALSE(rows.IsEOF());
        for (const char* column : {"sura", "suraname"}) {
            // Both outputs start out wrong: for the NULL row the flag begins as false and the text
            // as "left over". A GetText that returned true without setting them would fail the two
            // checks below.
            CString text("left over");
            bool isNull = !want.isNull;
            ASSERT_TRUE(rows.GetText(column, text, isNull));
            EXPECT_EQ(isNull, want.isNull) << column;
            EXPECT_STREQ(text, want.text) << column;
        }
        rows.MoveNext();
    }
    EXPECT_TRUE(rows.IsEOF());
    // Every column of a quota row, by name and the first by position.
    ASSERT_TRUE(Query("SELECT * FROM [ysdek]"));
    for (const char* column : {"denumber", "fxname", "danw", "unitcode", "sura"}) {
        CString text("left over");
        bool isNull = false;
        ASSERT_TRUE(rows.GetText(column, text, isNull));
        EXPECT_TRUE(isNull) << column;
        EXPECT_STREQ(text, "") << column;
    }
    // The first column is not among the five stored as NULL above. It holds the row's key, 1 for
    // the first row, and so must not be flagged.
    CString key;
    bool keyNull = true;
    ASSERT_TRUE(rows.GetText(0, key, keyNull));
    EXPECT_FALSE(keyNull);
    EXPECT_STREQ(key, "1");
}

TEST_F(SessionTest, NumbersAreReadAsTheirDecimalText) {
    Library& library = MakeLibrary({}, {{"1-1", "人工挖土方", "m3", "300", "1.0.0"}});
    // Column v has no declared type, so SQLite keeps every value as written: 300 as an integer,
    // 300.0 and 1e3 as reals, '007' as text. The reals must come back as "300" and "1000" without
    // a fraction or exponent, the text must keep its zeros, and 1234567890123 shows that integers
    // beyond 32 bits are not cut.
    library.Exec(
        "CREATE TABLE vals(v);"
        "INSERT INTO vals VALUES(300), (0), (-7), (300.0), (2.5), (-0.25), (1234567890123), ('007'), (1e3)");
    ASSERT_TRUE(db.Open(library.Path()));
    EXPECT_EQ(Column("SELECT * FROM [ysdek]", "unitcode"), (std::vector<std::string>{"300"}));
    EXPECT_EQ(Column("SELECT v FROM vals ORDER BY rowid", "v"),
              (std::vector<std::string>{"300", "0", "-7", "300", "2.5", "-0.25", "1234567890123", "007", "1000"}));
}

TEST_F(SessionTest, BoundValuesAreStoredExactlyAndNeverRunAsSql) {
    Library& library = MakeLibrary({{"1.0.0", "土石方工程"}});
    ASSERT_TRUE(db.Open(library.Path()));
    // Pasted into the SQL, the quotes in this text would end the literal early and the rest would
    // be read as SQL. Bound, it is only data.
    const char* name = "10'x \"章\"'); DELETE FROM [index]; --";
    ASSERT_TRUE(Change("INSERT INTO [index](sura, suraname) VALUES(?, ?)", {"2.0.0", name}));
    std::vector<fixture::StoredChapter> stored = library.Chapters();
    // The chapter from the start and the new one: the DELETE inside the name did not run.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_STREQ(stored[1].name, name);
    // SQLite itself would treat an unbound parameter as NULL and quietly find no rows; here the
    // count of values must match, so the query fails.
    EXPECT_FALSE(Query("SELECT suraname FROM [index] WHERE sura = ?"));  // a parameter without a value
    ASSERT_TRUE(Query("SELECT suraname FROM [index] WHERE suraname = ?", {name}));
    EXPECT_FALSE(rows.IsEOF());
}

// Whatever the database refuses, and at whichever row of the statement, the
// table is as it was and the connection goes on working.
TEST_F(SessionTest, RejectedStatementLeavesTheTableUnchanged) {
    struct Case {
        const char* what;
        const char* setup;      // run on the file first
        const char* statement;  // must be refused
    };
    // The rows hold 100, 300 and 450. Adding 100 gives 200, 400 and 550, so the CHECK refuses the
    // third row after two were changed; doubling gives 200 and then 600, so the trigger stops at
    // the second. With OR FAIL and RAISE(FAIL) SQLite keeps the earlier rows' changes, so they
    // vanish only if the session rolls back. RAISE(ROLLBACK) ends the transaction itself, and the
    // session must cope with finding none. The last case starts with a valid DELETE, which must
    // not run either.
    const Case cases[] = {
        {"syntax error", "", "UPDATE [ysdek] SET unitcode = WHERE"},
        {"check constraint on the third row", "", "UPDATE [ysdek] SET unitcode = unitcode + 100"},
        {"check constraint, changes of earlier rows kept by OR FAIL", "", "UPDATE OR FAIL [ysdek] SET unitcode = unitcode + 100"},
        {"trigger RAISE(ABORT)",
         "CREATE TRIGGER no_big BEFORE UPDATE ON ysdek WHEN NEW.unitcode > 500 BEGIN SELECT RAISE(ABORT, 'too big'); END",
         "UPDATE [ysdek] SET unitcode = unitcode * 2"},
        {"trigger RAISE(FAIL) keeps earlier rows until rolled back",
         "CREATE TRIGGER no_big BEFORE UPDATE ON ysdek WHEN NEW.unitcode > 500 BEGIN SELECT RAISE(FAIL, 'too big'); END",
         "UPDATE [ysdek] SET unitcode = unitcode * 2"},
        {"trigger RAISE(ROLLBACK)",
         "CREATE TRIGGER no_big BEFORE UPDATE ON ysdek WHEN NEW.unitcode > 500 BEGIN SELECT RAISE(ROLLBACK, 'too big'); END",
         "UPDATE [ysdek] SET unitcode = unitcode * 2"},
        {"insert of copies refused at the third copy",
         "CREATE TRIGGER no_copy BEFORE INSERT ON ysdek WHEN NEW.denumber = '1-3b' BEGIN SELECT RAISE(FAIL, 'no'); END",
         "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) SELECT denumber || 'b', fxname, danw, unitcode, sura FROM [ysdek]"},
        {"two statements in one", "", "DELETE FROM [ysdek] WHERE denumber = '1-1'; DELETE FROM [ysdek]"},
    };
    Options options;
    // The three stored values pass this CHECK, so only a changed value can break it.
    options.quotaExtra = ", CHECK (unitcode < 500)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library& library = MakeLibrary({{"1.0.0", "土石方工程"}},
                                       {{"1-1", "甲", "m3", "100", "1.0.0"}, {"1-2", "乙", "m3", "300", "1.0.0"},
                                        {"1-3", "丙", "m3", "450", "1.0.0"}},
                                       options);
        // Run before the bytes are taken and the session opens the file, so the trigger is part of
        // the state compared against.
        if (*c.setup) library.Exec(c.setup);
        std::string before = library.FileBytes();
        ASSERT_TRUE(db.Open(library.Path()));
        EXPECT_FALSE(Change(c.statement));
        EXPECT_NE(db.LastError(), "");
        // A transaction left open here would keep the file locked and take the DELETE below into
        // it.
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(Column("SELECT * FROM [ysdek]", "unitcode"), (std::vector<std::string>{"100", "300", "450"}));
        // Stricter than comparing rows: a change written and then undone by a second commit would
        // still alter SQLite's change counter in the header. Comparing inside EXPECT_TRUE keeps a
        // failure from printing the whole file.
        EXPECT_TRUE(library.FileBytes() == before) << "the file was changed";
        // None of the triggers fires on DELETE, so this must succeed in every case and leave two
        // of the three rows.
        EXPECT_TRUE(Change("DELETE FROM [ysdek] WHERE denumber = ?", {"1-1"}));
        EXPECT_EQ(library.Count("SELECT count(*) FROM [ysdek]"), 2);
    }
}
