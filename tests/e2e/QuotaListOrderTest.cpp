// The quota list's order: quota numbers in natural order, a header click
// sorting by its column and a second one turning it around, with the
// header's arrow, kept for the next chapter; added, copied and modified rows
// standing in their place, selected and in view. Checked in the list and in
// the library file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
// Stored in an order that is neither the text order nor the natural one.
Library Numbered() {
    return Library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}},
                   {{"1-10", "丙", "m", "1", "1.0.0"},
                    {"第十-1", "甲", "m", "1", "1.0.0"},
                    {"1-2", "乙", "t", "4", "1.0.0"},
                    {"1-100", "甲", "kg", "5", "1.0.0"},
                    {"第二-1", "丁", "m", "1", "1.0.0"},
                    {"1-1", "戊", "m3", "300", "1.0.0"},
                    {"第九-1", "乙", "m", "1", "1.0.0"},
                    {"2-10", "二乙", "m", "1", "2.0.0"},
                    {"2-9", "二甲", "m", "1", "2.0.0"},
                    {"2-1", "二丙", "m", "1", "2.0.0"}});
}

// A chapter of many rows, so that most of them are out of view.
void AddManyRows(Library& library, int count) {
    std::vector<std::string> numbers;
    for (int i = count; i >= 1; --i) numbers.push_back("5-" + std::to_string(i));
    std::vector<fixture::Quota> quotas;
    for (const std::string& number : numbers) quotas.push_back({number.c_str(), "项", "m", "1", "1.0.0"});
    library.AddQuotas(quotas);
}

std::string Numbers(HWND list) {
    std::string out;
    for (int row = 0; row < Robot::ListCount(list); ++row) out += (row ? "," : "") + std::string(Robot::ListText(list, row, 0));
    return out;
}

// The header's arrows: "^" rising, "v" falling, "." none, one per column.
std::string Arrows(HWND list) {
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    std::string out;
    for (int column = 0; column < 4; ++column) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        ::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        bool up = item.fmt & HDF_SORTUP, down = item.fmt & HDF_SORTDOWN;
        out += up && down ? '!' : up ? '^' : down ? 'v' : '.';
    }
    return out;
}

void WaitNumbers(Robot& r, HWND list, const std::string& expected) {
    r.WaitUntil([&] { return Numbers(list) == expected; }, expected.c_str());
}
}  // namespace

TEST(QuotaListOrder, NumbersShowInNaturalOrderWithChineseNumeralsByValue) {
    Library library = Numbered();
    std::string first, second, arrows;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        arrows = Arrows(main.list);
        SelectChapter(r, main, {"第一章"});
        first = Numbers(main.list);
        SelectChapter(r, main, {"第二章"});
        second = Numbers(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(arrows, "^...");
    EXPECT_EQ(first, "1-1,1-2,1-10,1-100,第二-1,第九-1,第十-1");
    EXPECT_EQ(second, "2-1,2-9,2-10");
}

TEST(QuotaListOrder, AHeaderClickSortsByItsColumnASecondTurnsItAroundAndTheNextChapterKeepsIt) {
    Library library = Numbered();
    std::string byName, byNameFalling, nextChapter, back, byUnit, byNumberAgain;
    std::string arrowsName, arrowsFalling, arrowsNext, arrowsUnit;
    std::vector<int> selectedAfterClick;
    std::string selectedNumber;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.SelectListRows(main.list, {1});  // 1-2
        r.ClickListHeader(main.list, 1);
        // 丙 < 丁 < 甲 < 戊 < 乙 by GBK; the two 甲 and the two 乙 by number.
        WaitNumbers(r, main.list, "1-10,第二-1,1-100,第十-1,1-1,1-2,第九-1");
        byName = Numbers(main.list);
        arrowsName = Arrows(main.list);
        selectedAfterClick = SelectedRows(main.list);
        selectedNumber = std::string(Robot::ListText(main.list, selectedAfterClick.empty() ? 0 : selectedAfterClick[0], 0));
        r.ClickListHeader(main.list, 1);
        WaitNumbers(r, main.list, "第九-1,1-2,1-1,第十-1,1-100,第二-1,1-10");
        byNameFalling = Numbers(main.list);
        arrowsFalling = Arrows(main.list);
        SelectChapter(r, main, {"第二章"});
        nextChapter = Numbers(main.list);
        arrowsNext = Arrows(main.list);
        SelectChapter(r, main, {"第一章"});
        back = Numbers(main.list);
        // By the unit shown: 100m3 < kg < m < t.
        r.ClickListHeader(main.list, 3);
        WaitNumbers(r, main.list, "1-1,1-100,1-10,第二-1,第九-1,第十-1,1-2");
        byUnit = Numbers(main.list);
        arrowsUnit = Arrows(main.list);
        r.ClickListHeader(main.list, 0);
        WaitNumbers(r, main.list, "1-1,1-2,1-10,1-100,第二-1,第九-1,第十-1");
        byNumberAgain = Numbers(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(arrowsName, ".^..");
    EXPECT_EQ(selectedAfterClick, std::vector<int>{5});  // the row went with its selection
    EXPECT_EQ(selectedNumber, "1-2");
    EXPECT_EQ(arrowsFalling, ".v..");
    // Falling by name: 二 reads as 2 in all three, then 乙 > 甲 > 丙.
    EXPECT_EQ(nextChapter, "2-10,2-9,2-1");
    EXPECT_EQ(arrowsNext, ".v..");
    EXPECT_EQ(back, byNameFalling);
    EXPECT_EQ(arrowsUnit, "...^");
    EXPECT_EQ(byNumberAgain, "1-1,1-2,1-10,1-100,第二-1,第九-1,第十-1");
}

// Each lands where the order puts it, alone selected (modify keeps the
// selection it had), and is scrolled into view among 300 rows.
TEST(QuotaListOrder, AddedCopiedAndModifiedRowsStandInTheirPlaceSelectedAndInView) {
    Library library({{"1.0.0", "第一章"}});
    AddManyRows(library, 300);
    struct Step {
        const char* what;
        int button;
        std::vector<int> selectBefore;
        const char* number;
        int place;
    };
    const Step steps[] = {
        {"add", ids::kAdd, {0}, "5-150a", 150},
        {"copy of the first row", ids::kCopy, {0}, "5-250a", 251},
        {"modify of the first row", ids::kModify, {0}, "5-299a", 300},
    };
    struct Seen {
        std::string at;
        std::vector<int> selected;
        int focused = -1;
        bool inView = false;
        int count = 0;
    };
    std::vector<Seen> seen;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        for (const Step& step : steps) {
            r.SelectListRows(main.list, step.selectBefore);
            ::SendMessageA(main.list, LVM_ENSUREVISIBLE, 0, FALSE);
            r.Click(main.window, step.button);
            HWND editor = WaitEditor(r);
            if (step.button == ids::kAdd) Fill(r, editor, {step.number, "项", "m", "m"});
            else r.SetItemText(editor, ids::kNumber, step.number);  // the rest as the row had it
            ConfirmAccepted(r, editor);
            Seen s;
            s.at = std::string(Robot::ListText(main.list, step.place, 0));
            s.selected = SelectedRows(main.list);
            s.focused = Robot::FocusedListRow(main.list);
            s.inView = Robot::ListRowInView(main.list, step.place);
            s.count = Robot::ListCount(main.list);
            seen.push_back(s);
        }
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    ASSERT_EQ(seen.size(), 3u);
    const int counts[] = {301, 302, 302};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(seen[i].at, steps[i].number);
        EXPECT_EQ(seen[i].selected, std::vector<int>{steps[i].place});
        EXPECT_EQ(seen[i].focused, steps[i].place);
        EXPECT_TRUE(seen[i].inView);
        EXPECT_EQ(seen[i].count, counts[i]);
    }
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber IN ('5-150a', '5-250a', '5-299a')"), 3);
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek WHERE denumber = '5-1'"), 0);
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek"), 302);
}
