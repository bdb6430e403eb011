// The quota list: what a chapter selection shows, and the columns.
#include <gtest/gtest.h>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
// Pairs the text shown in the fourth column with the code stored in unitcode. The stored code is
// text, so a row with "300" is expected to read 100m3.
struct Unit {
    const char* name;
    const char* code;
};
const Unit kUnits[] = {
    {"m", "1"},       {"m2", "2"},       {"m3", "3"},       {"10m", "10"},     {"10m2", "20"},   {"10m3", "30"},
    {"100m", "100"},  {"100m2", "200"},  {"100m3", "300"},  {"1000m", "1000"}, {"1000m2", "2000"},
    {"1000m3", "3000"}, {"t", "4"},      {"10t", "40"},     {"100t", "400"},   {"kg", "5"},      {"10kg", "50"},
    {"100kg", "500"}, {"No.", "6"},      {"10No.", "60"},   {"100No.", "600"},
};
// Must equal the number of entries in kUnits, since the loops index the table up to it: a larger
// value would read past the end, a smaller one would leave units untested.
const int kUnitCount = 21;

// Section 1.1.0 gets four rows with a null in a different column each, and four without, of which
// two hold empty strings and one holds quote characters. Row 3-1 hangs on a chapter that itself
// has a section.
Library ChaptersWithQuotas() {
    return Library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}, {"3.0.0", "第三章"}, {"3.1.0", "第三章一节"}},
                   {{"1-1", "挖土方", "m3", "300", "1.1.0"},
                    {nullptr, "没有编号", "m3", "3", "1.1.0"},
                    {"1-2", nullptr, "m3", "3", "1.1.0"},
                    {"1-3", "没有单位", nullptr, "3", "1.1.0"},
                    {"1-4", "没有计算单位", "m3", nullptr, "1.1.0"},
                    {"1-5", "", "", "4", "1.1.0"},
                    {"", "空编号", "个", "1", "1.1.0"},
                    {"1-6", "运土'方", "10'x", "60", "1.1.0"},
                    {"3-1", "挂在有子章节的章下", "m", "1", "3.0.0"}});
}
}  // namespace

// Empty strings count as values here and null does not: of the eight rows in 1.1.0, the four with
// a null stay out and the other four are listed.
TEST(QuotaList, ALeafShowsItsRowsWithoutTheOnesHoldingNull) {
    Library library = ChaptersWithQuotas();
    std::string leaf, chapterWithSection, emptyLeaf, chapterWithOwnRows;
    std::vector<int> selectedAfterRefill;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章", "第一节"});
        leaf = ListOutline(main.list);
        // Selects rows before leaving the section, so that coming back to it can show whether a
        // selection outlives the refill.
        r.SelectListRows(main.list, {0, 1});
        SelectChapter(r, main, {"第一章"});
        chapterWithSection = ListOutline(main.list);
        SelectChapter(r, main, {"第二章"});
        emptyLeaf = ListOutline(main.list);
        SelectChapter(r, main, {"第三章"});
        chapterWithOwnRows = ListOutline(main.list);
        SelectChapter(r, main, {"第一章", "第一节"});
        selectedAfterRefill = SelectedRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    // The empty number sorts ahead of 1-1. The last cell comes from the code and not from the
    // stored unit: 300 reads 100m3, 4 reads t, 60 reads 10No.
    EXPECT_EQ(leaf,
              "|空编号|个|m\n"
              "1-1|挖土方|m3|100m3\n"
              "1-5|||t\n"
              "1-6|运土'方|10'x|10No.\n");
    EXPECT_EQ(chapterWithSection, "");
    EXPECT_EQ(emptyLeaf, "");
    // Row 3-1 belongs to this very chapter, yet the list is empty because the chapter has a
    // section below it.
    EXPECT_EQ(chapterWithOwnRows, "");
    EXPECT_TRUE(selectedAfterRefill.empty());
}

TEST(QuotaList, EveryCatalogueCodeShowsItsNameAndOtherCodesShowNothing) {
    Library library({{"1.0.0", "第一章"}});
    std::vector<fixture::Quota> quotas;
    std::vector<std::string> numbers;
    for (int i = 0; i < kUnitCount; ++i) numbers.push_back("C" + std::to_string(i));
    // A second loop, because c_str() may be taken only once numbers has stopped growing: a
    // reallocation would invalidate pointers taken earlier.
    for (int i = 0; i < kUnitCount; ++i) quotas.push_back({numbers[i].c_str(), "项", "个", kUnits[i].code, "1.0.0"});
    for (const char* other : {"0", "7", "4000", "abc"}) quotas.push_back({other, "其他", "个", other, "1.0.0"});
    library.AddQuotas(quotas);
    // Stored as a real number with a fraction: its text is no code either.
    library.Exec("INSERT INTO ysdek(denumber, fxname, danw, unitcode, sura) VALUES('3.5', '其他', '个', 3.5, '1.0.0')");
    std::vector<std::vector<CString>> rows;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        rows = Robot::ListRows(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    // 21 catalogue rows, the four other codes and the 3.5 row make 26.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kUnitCount + 5));
    // Rows in natural order of their numbers: C0 ... C20 stand together.
    size_t first = 0;
    while (first < rows.size() && rows[first][0] != "C0") ++first;
    // If C0 is not found, first equals rows.size() and the test stops here, before the loop below
    // could index past the end.
    ASSERT_LE(first + kUnitCount, rows.size());
    for (int i = 0; i < kUnitCount; ++i) {
        EXPECT_STREQ(rows[first + i][0], numbers[i].c_str());
        EXPECT_STREQ(rows[first + i][3], kUnits[i].name) << kUnits[i].code;
    }
    // The five rows outside the C block, on either side of it, must have an empty unit cell.
    for (size_t i = 0; i < rows.size(); ++i)
        if (i < first || i >= first + kUnitCount) EXPECT_STREQ(rows[i][3], "") << rows[i][0].GetString();
}

// A caller's buffer too short for a cell gets as much of it as fits in whole
// characters: never the first byte of a double-byte character without its second.
TEST(QuotaList, ACellReadIntoAShortBufferEndsOnAWholeCharacter) {
    Library library({{"1.0.0", "第一章"}}, {{"1-1", "挖土方", "m3", "300", "1.0.0"}});
    struct Case {
        int bufferBytes;
        int column;
        const char* expected;
    };
    // The size includes the terminating zero, and each Chinese character takes two bytes. With 4
    // bytes, three are left for text: 挖 fits, and the lone first byte of 土 must be dropped. 7
    // bytes hold all three characters.
    const Case cases[] = {{1, 1, ""}, {2, 1, ""}, {3, 1, "挖"}, {4, 1, "挖"}, {5, 1, "挖土"},
                          {6, 1, "挖土"}, {7, 1, "挖土方"}, {3, 3, "10"}, {6, 3, "100m3"}};
    std::vector<std::string> read;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        for (const Case& c : cases) {
            char buffer[16];
            // Filled with a non-zero byte so that a missing terminator shows: an untouched
            // one-byte buffer would read as "x", not as "".
            memset(buffer, 'x', sizeof buffer);
            LVITEMA item = {};
            item.iSubItem = c.column;
            item.pszText = buffer;
            item.cchTextMax = c.bufferBytes;
            ::SendMessageA(main.list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
            // The length is bounded by the size told to the list, so an unterminated result is not
            // read beyond it.
            read.push_back(std::string(buffer, strnlen(buffer, static_cast<size_t>(c.bufferBytes))));
        }
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    ASSERT_EQ(read.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], cases[i].expected) << "buffer of " << cases[i].bufferBytes << " bytes, column " << cases[i].column;
}

TEST(QuotaList, ColumnsAreMeasuredFromTheHeadersAndFillTheClientWidthLessOne) {
    Library library({{"1.0.0", "第一章"}});
    int widths[4] = {}, formats[4] = {};
    CString headers[4];
    int measured[3] = {}, clientWidth = 0;
    DWORD extended = 0;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        for (int column = 0; column < 4; ++column) {
            char text[64] = {};
            LVCOLUMNA query = {};
            query.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
            query.pszText = text;
            query.cchTextMax = sizeof text;
            ::SendMessageA(main.list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&query));
            widths[column] = query.cx;
            // fmt can carry other flags besides the alignment, so only the alignment bits are kept
            // for the comparison.
            formats[column] = query.fmt & LVCFMT_JUSTIFYMASK;
            headers[column] = text;
        }
        // The device context's default font, as the columns were measured.
        HDC dc = ::GetDC(main.list);
        // The name column is left out because it takes the remaining width. The indexes therefore
        // shift: measured[1] belongs to column 2 and measured[2] to column 3.
        const char* measuredHeaders[3] = {"定额编号", "定额单位", "计算单位"};
        for (int i = 0; i < 3; ++i) {
            SIZE size = {};
            ::GetTextExtentPoint32A(dc, measuredHeaders[i], static_cast<int>(strlen(measuredHeaders[i])), &size);
            measured[i] = size.cx;
        }
        ::ReleaseDC(main.list, dc);
        RECT client = {};
        ::GetClientRect(main.list, &client);
        clientWidth = client.right - client.left;
        extended = static_cast<DWORD>(::SendMessageA(main.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(headers[0], "定额编号");
    EXPECT_STREQ(headers[1], "定额名称");
    EXPECT_STREQ(headers[2], "定额单位");
    EXPECT_STREQ(headers[3], "计算单位");
    EXPECT_EQ(formats[0], LVCFMT_LEFT);
    EXPECT_EQ(formats[1], LVCFMT_LEFT);
    EXPECT_EQ(formats[2], LVCFMT_RIGHT);
    EXPECT_EQ(formats[3], LVCFMT_RIGHT);
    // A failed measurement would leave zero here and make the width checks below meaningless.
    ASSERT_GT(measured[0], 0);
    EXPECT_EQ(widths[0], measured[0] + 3);
    EXPECT_EQ(widths[2], measured[1] + 3);
    EXPECT_EQ(widths[3], measured[2] + 3);
    // The 10 is 3 extra pixels for each of the three measured columns plus the 1 left free. With a
    // client width of 400 and headers of 60 each, the columns are 63, 210, 63 and 63, together
    // 399.
    EXPECT_EQ(widths[1], clientWidth - measured[0] - measured[1] - measured[2] - 10);
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], clientWidth - 1);
    // Compares the whole style value, so an additional extended style fails the test as well as a
    // missing one.
    EXPECT_EQ(extended, static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
}
