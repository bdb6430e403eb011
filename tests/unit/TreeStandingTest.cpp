// The window's tree, the library tool's placement and its check read a
// row's place by one rule: for every stored order, the three agree on each
// row's parent, and the check calls a row misplaced exactly where the
// placement finds it away from its chapter.
#include <gtest/gtest.h>

#include <set>

#include "../../rules/ChapterOutline.h"
#include "../../rules/ChapterPlacement.h"
#include "../../rules/LibraryChecker.h"

namespace {
// Codes in stored order; null: a row without a code.
struct StoredOrder {
    const char* what;
    std::vector<const char*> codes;
    std::set<size_t> away;  // rows the tree shows away from their chapter
};

const StoredOrder kOrders[] = {
    {"a book in order", {"1.0.0", "1.1.0", "1.1.1", "1.2.0", "2.0.0", "2.1.0"}, {}},
    {"a section stored before every chapter", {"1.1.0", "1.0.0"}, {0}},
    {"a sub-section before every section", {"1.1.1", "1.0.0", "1.1.0"}, {0}},
    {"a section of chapter 1 after chapter 2", {"1.0.0", "2.0.0", "1.1.0"}, {2}},
    {"a sub-section under the chapter when no section is between", {"1.0.0", "1.0.1"}, {}},
    {"a sub-section of another section", {"1.0.0", "1.1.0", "1.2.1"}, {2}},
    {"rows without a code are passed over", {"1.0.0", nullptr, "1.1.0", nullptr, "2.1.0"}, {4}},
    {"malformed codes stand by their ending but are never away",
     {"01.0.0", "1.01.0", "x.1.0", "1.1", "0.1.0", "1.0.5"}, {}},
    {"a chapter row after sections takes the sections behind it", {"1.0.0", "1.1.0", "3.0.0", "1.2.0", "1.2.1"}, {3}},
};

ChapterRow WindowRow(long long key, const char* code) {
    ChapterRow row;
    row.key = key;
    row.codeNull = code == nullptr;
    if (code) row.code = code;
    return row;
}

CellValue StoredCode(const char* code) { return code ? CellValue::MakeText(CString(code).ToUtf16()) : CellValue(); }
}  // namespace

TEST(TreeStanding, TheWindowThePlacementAndTheCheckAgreeOnEveryRowsPlace) {
    for (const StoredOrder& order : kOrders) {
        SCOPED_TRACE(order.what);
        std::vector<ChapterRow> rows;
        std::vector<CellValue> codes;
        LibraryContents contents;
        contents.chapters.columns = {{L"编号", L"INTEGER"}, {L"sura", L"TEXT"}, {L"suraname", L"TEXT"}};
        contents.quotas.columns = {{L"编号", L"INTEGER"}, {L"denumber", L"TEXT"}, {L"fxname", L"TEXT"},
                                   {L"danw", L"TEXT"},    {L"unitcode", L"TEXT"}, {L"sura", L"TEXT"}};
        for (size_t i = 0; i < order.codes.size(); ++i) {
            rows.push_back(WindowRow(static_cast<long long>(i + 1), order.codes[i]));
            codes.push_back(StoredCode(order.codes[i]));
            contents.chapters.rows.push_back({CellValue::MakeInteger(static_cast<long long>(i + 1)), codes.back(), CellValue::MakeText(L"名称")});
        }

        // The window's parent of each coded row, as a stored row index.
        std::vector<int> windowParent(rows.size(), CChapterPlacement::kNotPlaced);
        std::vector<OutlineEntry> entries = PlaceChapterRows(rows);
        for (const OutlineEntry& entry : entries)
            windowParent[static_cast<size_t>(entry.row)] = entry.parent < 0 ? CChapterPlacement::kRoot : entries[static_cast<size_t>(entry.parent)].row;

        CChapterPlacement placement(codes);
        std::set<size_t> away;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(placement.ParentOf(i), windowParent[i]) << "row " << i;
            if (placement.IsAwayFromChapter(i)) away.insert(i);
        }
        EXPECT_EQ(away, order.away);

        std::set<size_t> misplaced;
        for (const Finding& finding : CLibraryChecker::Check(contents))
            if (finding.kind == "misplaced") misplaced.insert(static_cast<size_t>(std::stoll(finding.key) - 1));
        EXPECT_EQ(misplaced, order.away);
    }
}

TEST(TreeStanding, TheLevelOfACodeIsReadTheSameInTheCodePageAndInUtf16) {
    for (const char* code : {"1.0.0", "1.2.0", "1.2.3", "10.0", "1.00", "", "0", ".0.0", "一.0.0", "1.0.0 "})
        EXPECT_EQ(CodeLevelBySuffix(CString(code)), CodeLevelBySuffix(CString(code).ToUtf16())) << code;
}
