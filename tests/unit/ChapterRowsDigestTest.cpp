// The digest that tells rows read again from those the tree shows already:
// rows that differ anywhere, also in the last bytes of a text that is not a
// whole number of steps long, must not pass for the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../chapters/ChapterRowsDigest.h"

namespace {
struct Row {
    long long key;
    const char* code;  // null: NULL
    const wchar_t* name;
};

ChapterRows Read(const std::vector<Row>& rows) {
    ChapterRows read;
    for (const Row& stored : rows) {
        ChapterRow row;
        row.key = stored.key;
        row.codeNull = stored.code == nullptr;
        if (stored.code) row.code = stored.code;
        row.nameNull = stored.name == nullptr;
        read.Add(std::move(row), stored.name ? stored.name : L"");
    }
    return read;
}
}  // namespace

TEST(ChapterRowsDigest, RowsThatDifferAnywhereDigestApart) {
    const std::vector<Row> shown = {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}, {4, "1.1.1", L"子目"}};
    struct Case {
        const char* what;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"a key", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {5, nullptr, L""}, {4, "1.1.1", L"子目"}}},
        {"the last unit of a long name", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}, {4, "1.1.1", L"子木"}}},
        {"a name's ninth unit", {{1, "1.0.0", L"第一章 土方工程程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}, {4, "1.1.1", L"子目"}}},
        {"the last byte of a code", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}, {4, "1.1.2", L"子目"}}},
        {"a NULL code made empty", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, "", L""}, {4, "1.1.1", L"子目"}}},
        {"an empty name made NULL", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, nullptr}, {4, "1.1.1", L"子目"}}},
        {"text moved from code to name", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.", L"0第一节"}, {3, nullptr, L""}, {4, "1.1.1", L"子目"}}},
        {"two rows swapped", {{1, "1.0.0", L"第一章 土方工程"}, {3, nullptr, L""}, {2, "1.1.0", L"第一节"}, {4, "1.1.1", L"子目"}}},
        {"a row more", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}, {4, "1.1.1", L"子目"}, {5, "2.0.0", L""}}},
        {"a row less", {{1, "1.0.0", L"第一章 土方工程"}, {2, "1.1.0", L"第一节"}, {3, nullptr, L""}}},
    };
    const uint64_t digest = ChapterRowsDigest(Read(shown));
    EXPECT_EQ(ChapterRowsDigest(Read(shown)), digest);  // the same rows read again
    for (const Case& c : cases) EXPECT_NE(ChapterRowsDigest(Read(c.rows)), digest) << c.what;
}
