// Placing and ordering the stored chapter rows in memory, before any tree.
#include <gtest/gtest.h>

#include "../../rules/ChapterOutline.h"

namespace {
ChapterRow Row(long long key, const char* code, const char* name) {
    ChapterRow row;
    row.key = key;
    row.codeNull = code == nullptr;
    if (code) row.code = code;
    row.nameNull = name == nullptr;
    if (name) row.name = name;
    return row;
}

// The outline as text, in insertion order: "name<parent name".
std::string Inserted(const std::vector<ChapterRow>& rows) {
    std::vector<OutlineEntry> entries = PlaceChapterRows(rows);
    auto name = [&](const OutlineEntry& entry) { return std::string(ShownName(rows[static_cast<size_t>(entry.row)])); };
    std::string out;
    for (int index : InsertionOrder(entries, rows)) {
        const OutlineEntry& entry = entries[static_cast<size_t>(index)];
        out += name(entry) + "<" + (entry.parent < 0 ? "" : name(entries[static_cast<size_t>(entry.parent)])) + " ";
    }
    return out;
}
}  // namespace

TEST(ChapterOutline, PlacesByStoredOrderAndInsertsBreadthFirstInNaturalOrder) {
    struct Case {
        const char* what;
        std::vector<ChapterRow> rows;
        const char* inserted;
    };
    const Case cases[] = {
        {"chapters, then their sections, then sub-sections",
         {Row(1, "1.0.0", "第二章"), Row(2, "1.2.0", "十、"), Row(3, "1.1.0", "二、"), Row(4, "1.1.1", "子"),
          Row(5, "2.0.0", "第一章")},
         "第一章< 第二章< 二、<第二章 十、<第二章 子<二、 "},
        {"a section belongs to the chapter stored before it", {Row(1, "1.0.0", "c1"), Row(2, "2.0.0", "c2"), Row(3, "1.1.0", "s")},
         "c1< c2< s<c2 "},
        {"rows without a code are left out, a NULL name is empty",
         {Row(1, nullptr, "x"), Row(2, "3.0.0", nullptr), Row(3, "3.1.0", "s")}, "< s< "},
        {"a sub-section without a section hangs on the chapter", {Row(1, "4.0.0", "c"), Row(2, "4.1.1", "k")}, "c< k<c "},
        {"equal names keep their stored order", {Row(1, "1.0.0", "同"), Row(2, "2.0.0", "同"), Row(3, "2.1.0", "乙")},
         "同< 同< 乙<同 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Inserted(c.rows), c.inserted) << c.what;
}

TEST(ChapterOutline, EntriesKeepLoadOrderSoItemDataStaysStable) {
    std::vector<ChapterRow> rows = {Row(7, "2.0.0", "b"), Row(8, nullptr, "skip"), Row(9, "1.0.0", "a")};
    std::vector<OutlineEntry> entries = PlaceChapterRows(rows);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(rows[static_cast<size_t>(entries[0].row)].key, 7);
    EXPECT_EQ(rows[static_cast<size_t>(entries[1].row)].key, 9);
    EXPECT_EQ(InsertionOrder(entries, rows), (std::vector<int>{1, 0}));
}
