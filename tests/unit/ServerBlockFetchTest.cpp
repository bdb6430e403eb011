// Rows read from the server come in blocks of bound cells: values longer than
// a cell, NULLs among values and rows past a block's end must arrive as the
// server holds them.
#include <gtest/gtest.h>

#include "../../data/PostgresConnection.h"
#include "../support/ServerFixture.h"

namespace {
std::unique_ptr<CPostgresConnection> Admin() { return fixture::ConnectToServer(fixture::ReadServerInfo(), "postgres"); }

// The text the query below gives row n: its length walks across a cell's size.
std::wstring TextOfRow(int n) { return std::wstring(static_cast<size_t>(120 + n % 16), static_cast<wchar_t>(L'a' + n % 26)); }
}  // namespace

TEST(ServerBlockFetch, ManyRowsAcrossBlocksKeepTheirOrderAndValuesWithNullsAmongThem) {
    std::unique_ptr<CPostgresConnection> server = Admin();
    ASSERT_TRUE(server);
    // 1,300 rows: more than two blocks, the last one partly filled.
    std::unique_ptr<CDbStatement> rows = server->Prepare(
        "SELECT n, CASE WHEN n % 7 = 0 THEN NULL ELSE n::bigint * 1000000000 END, "
        "repeat(chr(97 + n % 26), 120 + n % 16), CASE WHEN n % 5 = 0 THEN NULL ELSE n / 4.0 END, "
        "CASE WHEN n % 3 = 0 THEN NULL ELSE '第' || n || '章' END "
        "FROM generate_series(1, 1300) AS n ORDER BY n",
        {});
    ASSERT_TRUE(rows) << server->LastError().GetString();
    int n = 0;
    CDbStatement::StepResult step;
    while ((step = rows->Step()) == CDbStatement::Row) {
        ++n;
        ASSERT_EQ(rows->ColumnInteger(0), n);
        if (n % 7 == 0) {
            EXPECT_EQ(rows->ColumnType(1), DbValueType::Null) << n;
        } else {
            EXPECT_EQ(rows->ColumnType(1), DbValueType::Integer) << n;
            EXPECT_EQ(rows->ColumnInteger(1), n * 1000000000LL) << n;
        }
        EXPECT_EQ(std::wstring(rows->ColumnText(2)), TextOfRow(n)) << n;
        if (n % 5 == 0) EXPECT_EQ(rows->ColumnType(3), DbValueType::Null) << n;
        else EXPECT_DOUBLE_EQ(rows->ColumnReal(3), n / 4.0) << n;
        if (n % 3 == 0) {
            EXPECT_EQ(rows->ColumnType(4), DbValueType::Null) << n;
            EXPECT_TRUE(rows->ColumnText(4).empty()) << n;
        } else {
            EXPECT_EQ(std::wstring(rows->ColumnText(4)), L"第" + std::to_wstring(n) + L"章") << n;
        }
    }
    EXPECT_EQ(step, CDbStatement::Done) << server->LastError().GetString();
    EXPECT_EQ(n, 1300);
}

TEST(ServerBlockFetch, TextsLongerThanACellArriveWholeInAnyRowOfTheBlock) {
    std::unique_ptr<CPostgresConnection> server = Admin();
    ASSERT_TRUE(server);
    // Every 97th row a long text (characters outside the code page and past
    // the plane, so a part may end inside a pair), a NULL in the same column
    // around it; in between short ones.
    std::unique_ptr<CDbStatement> rows = server->Prepare(
        "SELECT n, CASE WHEN n % 97 = 0 THEN repeat(U&'\\+020BB7' || '定额', 3000 + n) "
        "WHEN n % 97 = 1 THEN NULL ELSE 'x' || n END, repeat('y', n % 300) "
        "FROM generate_series(1, 1100) AS n ORDER BY n",
        {});
    ASSERT_TRUE(rows) << server->LastError().GetString();
    const std::wstring unit = L"\U00020BB7定额";
    int n = 0;
    while (rows->Step() == CDbStatement::Row) {
        ++n;
        ASSERT_EQ(rows->ColumnInteger(0), n);
        if (n % 97 == 0) {
            std::wstring expected;
            for (int i = 0; i < 3000 + n; ++i) expected += unit;
            EXPECT_EQ(std::wstring(rows->ColumnText(1)), expected) << n;
        } else if (n % 97 == 1) {
            EXPECT_EQ(rows->ColumnType(1), DbValueType::Null) << n;
        } else {
            EXPECT_EQ(std::wstring(rows->ColumnText(1)), L"x" + std::to_wstring(n)) << n;
        }
        EXPECT_EQ(std::wstring(rows->ColumnText(2)), std::wstring(static_cast<size_t>(n % 300), L'y')) << n;
    }
    EXPECT_EQ(n, 1100);
}

TEST(ServerBlockFetch, BlobsAndAStatementWithoutRows) {
    std::unique_ptr<CPostgresConnection> server = Admin();
    ASSERT_TRUE(server);
    std::unique_ptr<CDbStatement> rows = server->Prepare(
        "SELECT n, CASE WHEN n = 2 THEN NULL ELSE decode(repeat('00ff41', n * 3000), 'hex') END "
        "FROM generate_series(1, 3) AS n ORDER BY n",
        {});
    ASSERT_TRUE(rows) << server->LastError().GetString();
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(rows->Step(), CDbStatement::Row);
        if (n == 2) {
            EXPECT_EQ(rows->ColumnType(1), DbValueType::Null);
            continue;
        }
        std::string expected;
        for (int i = 0; i < n * 3000; ++i) expected += std::string("\x00\xff\x41", 3);
        EXPECT_EQ(std::string(rows->ColumnBlob(1)), expected) << n;
    }
    EXPECT_EQ(rows->Step(), CDbStatement::Done);
    std::unique_ptr<CDbStatement> none = server->Prepare("SELECT 1 WHERE false", {});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Step(), CDbStatement::Done);
}
