// The order of the quota list: a column by the natural compare of what it
// shows, ties by number and then by row key, falling as the exact reverse,
// and the place a changed or added row belongs at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../quotas/QuotaOrder.h"

namespace {
struct Item {
    long long key;
    const wchar_t* number;
    const wchar_t* name;
    const wchar_t* unit;
    const wchar_t* unitCode;
};

CQuotaRows RowsOf(const std::vector<Item>& items) {
    CQuotaRows rows;
    for (const Item& item : items) {
        const std::wstring_view fields[CQuotaRows::kFieldCount] = {item.number, item.name, item.unit, item.unitCode};
        rows.Append(item.key, fields);
    }
    return rows;
}

std::vector<long long> Keys(const CQuotaRows& rows) {
    std::vector<long long> keys;
    for (size_t row = 0; row < rows.size(); ++row) keys.push_back(rows.Key(row));
    return keys;
}

// As the store reads them: in the index's text order.
const std::vector<Item> kItems = {
    {1, L"1-1", L"挖土方", L"m3", L"300"},  {2, L"1-10", L"运土方", L"t", L"4"},   {3, L"1-2", L"挖土方", L"kg", L"5"},
    {4, L"1-20", L"砌砖", L"m2", L"abc"},   {5, L"1-3", L"第十项", L"m", L"1"},    {6, L"1-9", L"第二项", L"个", L"4"},
};
}  // namespace

TEST(QuotaOrder, EachColumnSortsByWhatItShowsWithTiesByNumberThenKey) {
    struct Case {
        int column;
        std::vector<long long> keys;
    };
    const Case cases[] = {
        {QuotaRow::Number, {1, 3, 5, 6, 2, 4}},
        // By GBK: 第 < 砌 < 挖 < 运; 第二项 before 第十项 by their numerals; 挖土方
        // twice: 1-1 before 1-2.
        {QuotaRow::Name, {6, 5, 4, 1, 3, 2}},
        {QuotaRow::Unit, {3, 5, 4, 1, 2, 6}},
        // By the unit's name: "" (no code), 100m3, kg, m, t (1-9 before 1-10).
        {QuotaRow::UnitCode, {4, 1, 3, 5, 6, 2}},
    };
    for (const Case& c : cases) {
        CQuotaOrder order;
        order.Choose(c.column);
        ASSERT_EQ(order.Column(), c.column);
        if (order.Falling()) order.Choose(c.column);  // the number column was chosen already
        EXPECT_FALSE(order.Falling());
        CQuotaRows rows = RowsOf(kItems);
        order.Sort(rows);
        EXPECT_EQ(Keys(rows), c.keys) << "column " << c.column;
        // The same column again turns the whole order around.
        order.Choose(c.column);
        EXPECT_TRUE(order.Falling());
        order.Sort(rows);
        EXPECT_EQ(Keys(rows), std::vector<long long>(c.keys.rbegin(), c.keys.rend())) << "column " << c.column;
    }
}

TEST(QuotaOrder, ANewColumnRisesAndTheSameOneTurnsAround) {
    CQuotaOrder order;
    EXPECT_EQ(order.Column(), QuotaRow::Number);
    EXPECT_FALSE(order.Falling());
    order.Choose(QuotaRow::Number);
    EXPECT_TRUE(order.Falling());
    order.Choose(QuotaRow::Name);
    EXPECT_EQ(order.Column(), QuotaRow::Name);
    EXPECT_FALSE(order.Falling());
    order.Choose(QuotaRow::Name);
    EXPECT_TRUE(order.Falling());
    order.Choose(7);  // no such column: nothing changes
    EXPECT_EQ(order.Column(), QuotaRow::Name);
    EXPECT_TRUE(order.Falling());
}

// A row added at the end, or changed where it stands, belongs where a full
// sort would put it, in both directions.
TEST(QuotaOrder, APlaceIsWhereAFullSortPutsTheRow) {
    const wchar_t* numbers[] = {L"", L"0", L"1-1", L"1-5", L"1-15", L"1-25", L"1-100", L"2-1", L"第三章"};
    for (bool falling : {false, true}) {
        CQuotaOrder order;
        if (falling) order.Choose(QuotaRow::Number);
        for (const wchar_t* number : numbers) {
            for (size_t changed = 0; changed <= kItems.size(); ++changed) {
                CQuotaRows rows = RowsOf(kItems);
                order.Sort(rows);
                if (changed == kItems.size()) {
                    const std::wstring_view fields[CQuotaRows::kFieldCount] = {number, L"新", L"m", L"1"};
                    rows.Append(99, fields);
                } else {
                    rows.SetField(changed, QuotaRow::Number, std::wstring_view(number));
                }
                size_t row = changed;
                long long key = rows.Key(row);
                rows.Move(row, order.PlaceOf(rows, row));
                std::vector<long long> placed = Keys(rows);
                order.Sort(rows);
                EXPECT_EQ(placed, Keys(rows)) << "key " << key << " falling " << falling;
            }
        }
    }
}
