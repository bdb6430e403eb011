// Another program, or a second window, changes the library while the window
// shows it: the window shows the change by itself within a few seconds, in
// place, with the user's expanded chapters, selection and scroll positions
// kept where they are still there. Never while one of its dialogs, message
// boxes or menus is open, and never for its own changes.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../support/OtherConnection.h"
#include "../support/RunningHost.h"
#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;
namespace steps = chapter_steps;

namespace {
// Two checks of the window and the reload after them.
const int kShownWithinMs = 2000;
const int kQuotaRows = 80;

bool Within(const Robot& r, const std::function<bool()>& condition, int timeoutMs) {
    try {
        r.WaitUntil(condition, "a change of the window", timeoutMs);
        return true;
    } catch (const robot::RobotTimeout&) {
        return false;
    }
}

bool Expanded(HWND tree, HTREEITEM item) {
    return (::SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// The labels of the expanded items, in tree order.
std::string ExpandedLabels(HWND tree, HTREEITEM first = nullptr) {
    std::string out;
    for (HTREEITEM item = first ? first : Robot::Root(tree); item; item = Robot::TreeNext(tree, item, TVGN_NEXT)) {
        if (Expanded(tree, item)) out += std::string(Robot::TreeText(tree, item).GetString()) + " ";
        if (HTREEITEM child = Robot::TreeNext(tree, item, TVGN_CHILD)) out += ExpandedLabels(tree, child);
    }
    return out;
}

CString FirstVisibleLabel(HWND tree) {
    HTREEITEM first = Robot::TreeNext(tree, nullptr, TVGN_FIRSTVISIBLE);
    return first ? Robot::TreeText(tree, first) : CString("<none>");
}

int TopRow(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); }

std::vector<CString> Numbers(HWND list, const std::vector<int>& rows) {
    std::vector<CString> numbers;
    for (int row : rows) numbers.push_back(Robot::ListText(list, row, 0));
    return numbers;
}

// 第1章 .. 第40章, a section 第1.1节 under 第1章, sections 第2.1节 and
// 第2.2节 under 第2章, and 80 quota
// items under 第2.1节 numbered 2-1 .. 2-80.
struct ManyRows {
    std::vector<std::string> texts;
    std::vector<fixture::Chapter> chapters;
    std::vector<fixture::Quota> quotas;
    ManyRows() {
        texts.reserve(400);
        auto text = [&](const std::string& value) { texts.push_back(value); return texts.back().c_str(); };
        for (int n = 1; n <= 40; ++n) {
            chapters.push_back({text(std::to_string(n) + ".0.0"), text("第" + std::to_string(n) + "章")});
            if (n == 1) chapters.push_back({"1.1.0", "第1.1节"});
            if (n == 2) {
                chapters.push_back({"2.1.0", "第2.1节"});
                chapters.push_back({"2.2.0", "第2.2节"});
            }
        }
        for (int n = 1; n <= kQuotaRows; ++n)
            quotas.push_back({text("2-" + std::to_string(n)), "项", "m", "1", "2.1.0"});
    }
};

// The user's place: 第1章 and 第2章 expanded, 第2.1节 selected, the tree
// scrolled to 第10章, the list scrolled to row 30 with rows 31 and 32 selected.
void TakeAPlace(Robot& r, const MainParts& main) {
    for (const char* chapter : {"第1章", "第2章"})
        ::SendMessageA(main.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(steps::Item(main.tree, {chapter})));
    SelectChapter(r, main, {"第2章", "第2.1节"});
    ::SendMessageA(main.tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(steps::Item(main.tree, {"第10章"})));
    ::SendMessageA(main.list, LVM_ENSUREVISIBLE, kQuotaRows - 1, FALSE);
    RECT row = {};
    row.left = LVIR_BOUNDS;
    ::SendMessageA(main.list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    ::SendMessageA(main.list, LVM_SCROLL, 0, (30 - TopRow(main.list)) * (row.bottom - row.top));
    r.SelectListRows(main.list, {31, 32});
}

struct Place {
    std::string expanded;
    CString selected;
    CString firstVisible;
    int topRow = -1;
    std::vector<CString> selectedNumbers;
    CString topNumber;
    int rows = 0;
};

Place PlaceOf(const MainParts& main) {
    Place place;
    place.expanded = ExpandedLabels(main.tree);
    place.selected = steps::SelectedLabel(main.tree);
    place.firstVisible = FirstVisibleLabel(main.tree);
    place.topRow = TopRow(main.list);
    place.selectedNumbers = Numbers(main.list, SelectedRows(main.list));
    place.rows = Robot::ListCount(main.list);
    if (place.rows > 0) place.topNumber = Robot::ListText(main.list, place.topRow, 0);
    return place;
}
}  // namespace

// Each case: what the other program stores, what shows that the window has
// reloaded, and where the user is afterwards.
TEST(ChangesByOthers, AChangeOfAnotherConnectionAppearsInPlace) {
    struct Case {
        const char* what;
        const char* sql;
        std::function<bool(const MainParts&)> shown;
        const char* expanded;
        const char* selected;
        const char* topNumber;                    // the row at the top of the list
        std::vector<const char*> selectedNumbers;  // the list's selected rows
        int rows;
    };
    const std::vector<const char*> kept = {"2-32", "2-33"};
    const Case cases[] = {
        {"a chapter added", "INSERT INTO [index](sura, suraname) VALUES('41.0.0', '新加的章')",
         [](const MainParts& m) { return Robot::FindTreeItem(m.tree, {"新加的章"}) != nullptr; },
         "第1章 第2章 ", "第2.1节", "2-31", kept, kQuotaRows},
        {"a chapter renamed", "UPDATE [index] SET suraname = '第2章改' WHERE sura = '2.0.0'",
         [](const MainParts& m) { return Robot::FindTreeItem(m.tree, {"第2章改"}) != nullptr; },
         "第1章 第2章改 ", "第2.1节", "2-31", kept, kQuotaRows},
        {"another chapter deleted", "DELETE FROM [index] WHERE sura = '3.0.0'",
         [](const MainParts& m) { return Robot::FindTreeItem(m.tree, {"第3章"}) == nullptr; },
         "第1章 第2章 ", "第2.1节", "2-31", kept, kQuotaRows},
        {"items added, deleted and changed in the chapter shown",
         "INSERT INTO ysdek(denumber, fxname, danw, unitcode, sura) VALUES('2-0', '新项', 'm', 1, '2.1.0');"
         "DELETE FROM ysdek WHERE denumber IN ('2-1', '2-2', '2-33');"
         "UPDATE ysdek SET fxname = '改过的项' WHERE denumber = '2-32'",
         [](const MainParts& m) { return Robot::ListCount(m.list) == kQuotaRows - 2; },
         "第1章 第2章 ", "第2.1节", "2-31", {"2-32"}, kQuotaRows - 2},
        {"the chapter shown deleted", "DELETE FROM ysdek; DELETE FROM [index] WHERE sura = '2.1.0'",
         [](const MainParts& m) { return Robot::FindTreeItem(m.tree, {"第2章", "第2.1节"}) == nullptr; },
         "第1章 第2章 ", "第2章", "", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManyRows many;
        Library library;
        library.AddChapters(many.chapters);
        library.AddQuotas(many.quotas);
        Place before, after;
        bool shown = false, told = false;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            TakeAPlace(r, main);
            before = PlaceOf(main);
            library.Exec(c.sql);
            shown = Within(r, [&] { return c.shown(main); }, kShownWithinMs);
            r.Sync();
            after = PlaceOf(main);
            told = !NoMessageBox(r);
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_TRUE(shown) << "not shown within " << kShownWithinMs << " ms";
        EXPECT_FALSE(told);
        // The place the user took, as the window had it before the change.
        EXPECT_EQ(before.expanded, "第1章 第2章 ");
        EXPECT_STREQ(before.selected, "第2.1节");
        EXPECT_STREQ(before.firstVisible, "第10章");
        EXPECT_EQ(before.topRow, 30);

        EXPECT_EQ(after.expanded, c.expanded);
        EXPECT_STREQ(after.selected, c.selected);
        EXPECT_STREQ(after.firstVisible, "第10章");
        EXPECT_EQ(after.rows, c.rows);
        EXPECT_STREQ(after.topNumber, c.topNumber);
        std::vector<std::string> selected(after.selectedNumbers.begin(), after.selectedNumbers.end());
        EXPECT_EQ(selected, std::vector<std::string>(c.selectedNumbers.begin(), c.selectedNumbers.end()));
    }
}
