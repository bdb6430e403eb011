// Placing and ordering the stored chapter rows in memory, before any tree.
#include <gtest/gtest.h>

#include <tuple>

#include "../../rules/ChapterOutline.h"

namespace {
// Builds chapter rows from literals and runs them through placing, grouping and sorting.
// PlaceChapterRows yields entries that point to a row and to a parent entry, GroupChildren
// collects the entries under each parent, and SortSiblings orders one group at a time in place.
// Entry numbers and row numbers differ once a row without a code is left out, so a name is reached
// from the entry through its row.
struct Rows {
    ChapterRows read;
    Rows(std::initializer_list<std::tuple<long long, const char*, const char*>> rows) {
        for (const auto& [key, code, name] : rows) {
            ChapterRow row;
            row.key = key;
            row.codeNull = code == nullptr;
            if (code) row.code = code;
            row.nameNull = name == nullptr;
            read.Add(std::move(row), name ? CString(name).ToUtf16() : std::wstring());
        }
    }
};

// The outline as text, breadth first with each sibling group sorted, as the
// tree takes the groups when they open: "name<parent name".
std::string Inserted(const ChapterRows& rows) {
    std::vector<OutlineEntry> entries = PlaceChapterRows(rows.rows);
    OutlineChildren children = GroupChildren(entries);
    auto name = [&](int entry) {
        return std::string(CString::FromUtf16(rows.NameText(rows.rows[static_cast<size_t>(entries[static_cast<size_t>(entry)].row)])));
    };
    std::vector<int> order;
    // A slot is an entry's number, for its children, or TopLevel(). The group is sorted before it
    // is copied, as the copy fixes the output order.
    auto take = [&](int slot) {
        SortSiblings(children.Begin(slot), children.End(slot), entries, rows);
        order.insert(order.end(), children.Begin(slot), children.End(slot));
    };
    take(children.TopLevel());
    // take() appends to order while this loop runs, so the size is read anew each round and an
    // index is used, which growth of the vector does not invalidate.
    for (size_t next = 0; next < order.size(); ++next) take(order[next]);
    std::string out;
    for (int index : order) {
        const OutlineEntry& entry = entries[static_cast<size_t>(index)];
        // A negative parent marks a top-level entry, which prints nothing after "<". A parent with
        // an empty name prints the same, so in the NULL-name case the section under 3.0.0 reads
        // "s< ".
        out += name(index) + "<" + (entry.parent < 0 ? "" : name(entry.parent)) + " ";
    }
    return out;
}
}  // namespace

TEST(ChapterOutline, PlacesByStoredOrderAndInsertsBreadthFirstInNaturalOrder) {
    struct Case {
        const char* what;
        Rows rows;
        const char* inserted;
    };
    const Case cases[] = {
        {"chapters, then their sections, then sub-sections",
         {{1, "1.0.0", "第二章"}, {2, "1.2.0", "十、"}, {3, "1.1.0", "二、"}, {4, "1.1.1", "子"},
          {5, "2.0.0", "第一章"}},
         "第一章< 第二章< 二、<第二章 十、<第二章 子<二、 "},
        {"a section belongs to the chapter stored before it", {{1, "1.0.0", "c1"}, {2, "2.0.0", "c2"}, {3, "1.1.0", "s"}},
         "c1< c2< s<c2 "},
        {"rows without a code are left out, a NULL name is empty",
         {{1, nullptr, "x"}, {2, "3.0.0", nullptr}, {3, "3.1.0", "s"}}, "< s< "},
        {"a sub-section without a section hangs on the chapter", {{1, "4.0.0", "c"}, {2, "4.1.1", "k"}}, "c< k<c "},
        {"equal names keep their stored order", {{1, "1.0.0", "同"}, {2, "2.0.0", "同"}, {3, "2.1.0", "乙"}},
         "同< 同< 乙<同 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Inserted(c.rows.read), c.inserted) << c.what;
}

TEST(ChapterOutline, EntriesKeepLoadOrderSoItemDataStaysStable) {
    // The entries become 0 for 2.0.0, 1 for 1.0.0 and 2 for 1.1.0: the row without a code takes no
    // number, and the lower code does not move forward.
    Rows rows = {{7, "2.0.0", "b"}, {8, nullptr, "skip"}, {9, "1.0.0", "a"}, {10, "1.1.0", "s"}};
    std::vector<OutlineEntry> entries = PlaceChapterRows(rows.read.rows);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(rows.read.rows[static_cast<size_t>(entries[0].row)].key, 7);
    EXPECT_EQ(rows.read.rows[static_cast<size_t>(entries[1].row)].key, 9);
    OutlineChildren children = GroupChildren(entries);
    EXPECT_EQ(children.Count(children.TopLevel()), 2);
    EXPECT_EQ(children.Count(1), 1);  // the section under 1.0.0, the entry after 2.0.0
    EXPECT_EQ(children.Count(0), 0);
}
