// An Access library read in place through the ODBC driver: the session sees
// its chapters in stored order and its items, refuses every change with the
// read-only kind, and leaves the file as it was.
#include <gtest/gtest.h>

#include "../../data/AccessLibraryReader.h"
#include "../../data/ChapterStore.h"
#include "../../data/DeDatabase.h"
#include "../../data/QuotaRows.h"
#include "../../data/QuotaStore.h"
#include "../../data/WriteTransaction.h"
#include "../support/LibraryFixture.h"

// Opens an Access file, hands the connection to a CDeDatabase and lets the ordinary stores read
// through it, then tries to start a change, which must stay inactive. The file's bytes are taken
// first and compared after the inner block, when the database object has been destroyed. The
// second test expects no connection and a message for a file that is refused.
TEST(AccessLibraryReader, ReadsTheTablesWhereTheyAreAndRefusesChanges) {
    const CString path = QV_TEST_FIXTURES "/jet/worked.mdb";
    const std::string before = fixture::ReadFileBytes(path);
    {
        CString error;
        std::unique_ptr<CDbConnection> connection = ReadAccessLibrary(path, error);
        ASSERT_TRUE(connection) << error.GetString();
        EXPECT_FALSE(connection->CanWrite());
        CDeDatabase db;
        // Ownership moves here, so CanWrite has to be asked on the connection before this line.
        db.Adopt(std::move(connection));
        ChapterRows chapters;
        ASSERT_TRUE(CChapterStore(db).LoadRows(chapters)) << db.LastError().GetString();
        // Stops the test on too few rows, since rows[5] is indexed below.
        ASSERT_GE(chapters.rows.size(), 6u);
        EXPECT_STREQ(chapters.rows[0].code, "1.0.0");
        EXPECT_STREQ(CString::FromUtf16(chapters.NameText(chapters.rows[0])), "第1章 土石方工程");
        EXPECT_STREQ(CString::FromUtf16(chapters.NameText(chapters.rows[5])), "第2章 桩与地基基础工程");
        CQuotaRows items;
        ASSERT_TRUE(CQuotaStore(db).LoadChapter("1.1.1", items)) << db.LastError().GetString();
        EXPECT_GE(items.size(), 2u);
        CWriteTransaction change(db);
        EXPECT_FALSE(change.IsActive());
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::ReadOnly);
        EXPECT_STREQ(db.LastError(), "此定额库只能查看，不能修改。");
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files' bytes.
    EXPECT_TRUE(fixture::ReadFileBytes(path) == before) << "the Access file was changed";
}

TEST(AccessLibraryReader, AFileWithoutTheLibrarysTablesIsRefused) {
    CString error;
    EXPECT_FALSE(ReadAccessLibrary(QV_TEST_FIXTURES "/jet/no-quota-table.mdb", error));
    EXPECT_NE(error, "");
}
