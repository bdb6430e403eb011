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

// While a dialog, message box or menu of the window is open, the command
// behind it still holds the tree's items and the list's rows: nothing is
// reloaded then. The check after it has closed shows the change.
TEST(ChangesByOthers, NothingIsReloadedWhileADialogOrMenuOfTheWindowIsOpen) {
    struct Case {
        const char* what;
        std::function<void(Robot&, const MainParts&)> open;  // leaves it open
        std::function<void(Robot&, const MainParts&)> close;
    };
    auto cancelDialog = [](const char* caption) {
        return [caption](Robot& r, const MainParts&) {
            HWND dialog = r.WaitWindow(caption);
            r.Click(dialog, IDCANCEL);
            r.WaitGone(dialog);
        };
    };
    const Case cases[] = {
        {"the quota edit dialog", [](Robot& r, const MainParts& m) { r.Click(m.window, ids::kAdd); WaitEditor(r); },
         cancelDialog("定额编辑")},
        {"the chapter name dialog", [](Robot& r, const MainParts& m) { r.PressKey(m.tree, VK_F2); r.WaitWindow("修改章节"); },
         cancelDialog("修改章节")},
        {"a message box",
         [](Robot& r, const MainParts& m) { r.SelectListRows(m.list, {0}); r.Click(m.window, ids::kDelete); r.WaitMessageBox(); },
         [](Robot& r, const MainParts&) { r.Answer(IDCANCEL); }},
        {"the tree's menu",
         [](Robot& r, const MainParts& m) { r.RightClick(m.tree, steps::Item(m.tree, {"第一章"})); r.WaitPopupMenu(); },
         [](Robot& r, const MainParts&) { r.DismissMenu(r.WaitPopupMenu()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}}, {{"1-1", "土方", "m3", "2", "1.0.0"}});
        bool shownWhileOpen = true, shownAfter = false;
        std::string list;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            SelectChapter(r, main, {"第一章"});
            c.open(r, main);
            library.Exec("INSERT INTO [index](sura, suraname) VALUES('2.0.0', '他加的章');"
                         "INSERT INTO ysdek(denumber, fxname, danw, unitcode, sura) VALUES('1-2', '他加的项', 'm', 1, '1.0.0')");
            auto otherShown = [&] { return Robot::FindTreeItem(main.tree, {"他加的章"}) != nullptr || Robot::ListCount(main.list) != 1; };
            shownWhileOpen = Within(r, otherShown, kShownWithinMs);
            c.close(r, main);
            shownAfter = Within(r, [&] { return Robot::FindTreeItem(main.tree, {"他加的章"}) && Robot::ListCount(main.list) == 2; },
                                kShownWithinMs);
            list = ListOutline(main.list);
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_FALSE(shownWhileOpen);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(list, "1-1|土方|m3|m2\n1-2|他加的项|m|m\n");
    }
}

// The window's own changes are shown by the commands that made them: they
// move no change marker of its own, so the tree is not built again (its
// items stay the same) and the selections stay where the user left them.
TEST(ChangesByOthers, TheWindowsOwnChangesReloadNothing) {
    Library library({{"1.0.0", "第一章"}, {"2.0.0", "第二章"}}, {{"1-1", "土方", "m3", "2", "1.0.0"}});
    HTREEITEM chosen = nullptr, chosenAfter = nullptr;
    bool reloaded = true;
    std::vector<int> selectedRows;
    std::string list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        steps::Add(r, main.tree, {"第二章"}, ids::kMenuAddChapter, "第三章");
        SelectChapter(r, main, {"第一章"});
        chosen = Robot::TreeNext(main.tree, nullptr, TVGN_CARET);
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"1-2", "石方", "m3", "m3"});
        ConfirmAccepted(r, editor);
        r.SelectListRows(main.list, {0});
        r.Click(main.window, ids::kModify);
        editor = WaitEditor(r);
        r.SetItemText(editor, ids::kName, "改过的土方");
        ConfirmAccepted(r, editor);
        // A reload would build the tree anew, with new items.
        reloaded = Within(r, [&] { return Robot::FindTreeItem(main.tree, {"第一章"}) != chosen || SelectedRows(main.list).empty(); },
                          kShownWithinMs);
        chosenAfter = Robot::TreeNext(main.tree, nullptr, TVGN_CARET);
        selectedRows = SelectedRows(main.list);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(reloaded);
    EXPECT_EQ(chosenAfter, chosen);
    EXPECT_EQ(selectedRows, std::vector<int>{0});
    EXPECT_EQ(list, "1-1|改过的土方|m3|m2\n1-2|石方|m3|m3\n");
    EXPECT_EQ(StoredOutline(library), "1-1|改过的土方|m3|2|1.0.0\n1-2|石方|m3|3|1.0.0\n");
}

// A reload that cannot read the file keeps what the window shows, whole,
// tells nothing and keeps the window answering; once the file can be read
// again, the change is shown.
TEST(ChangesByOthers, AReadThatFailsKeepsWhatIsShownUntilTheFileCanBeReadAgain) {
    struct Case {
        const char* what;
        const char* breaks;  // by the other program, which keeps its connection open
        const char* mends;
    };
    const Case cases[] = {
        {"another program holds the file while it writes",
         "BEGIN EXCLUSIVE; INSERT INTO [index](sura, suraname) VALUES('3.0.0', '第三章')", "COMMIT"},
        {"the chapter table cannot be read", "ALTER TABLE [index] RENAME TO hidden",
         "ALTER TABLE hidden RENAME TO [index]; INSERT INTO [index](sura, suraname) VALUES('3.0.0', '第三章')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}}, {{"1-1", "土方", "m3", "2", "1.1.0"}});
        std::string outlineBefore, listBefore, listAfter;
        bool changedWhileBroken = true, answering = true, told = true, shownAfter = false;
        CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
            MainParts main = OpenMain(r);
            SelectChapter(r, main, {"第一章", "第一节"});
            outlineBefore = Robot::TreeOutline(main.tree);
            listBefore = ListOutline(main.list);
            fixture::OtherConnection other(library.Path());
            other.Exec(c.breaks);
            // Each poll is a message the window must answer at once.
            changedWhileBroken = Within(r, [&] {
                DWORD_PTR ignored = 0;
                if (!::SendMessageTimeoutA(main.window, WM_NULL, 0, 0, SMTO_BLOCK, 500, &ignored)) answering = false;
                return Robot::TreeOutline(main.tree) != outlineBefore || ListOutline(main.list) != listBefore ||
                       steps::SelectedLabel(main.tree) != "第一节";
            }, kShownWithinMs);
            told = !NoMessageBox(r);
            other.Exec(c.mends);
            shownAfter = Within(r, [&] { return Robot::FindTreeItem(main.tree, {"第三章"}) != nullptr; }, kShownWithinMs);
            listAfter = ListOutline(main.list);
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_FALSE(changedWhileBroken);
        EXPECT_TRUE(answering);
        EXPECT_FALSE(told);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(listAfter, listBefore);
    }
}

// Two host programs on one library, as two users at two windows: an item
// one of them adds appears in the other's list by itself once that window
// is the active one, within two checks, without a click on its tree.
TEST(ChangesByOthers, AnItemAddedInAnotherWindowAppearsInTheList) {
    Library library({{"1.0.0", "第一章"}}, {{"1-1", "土方", "m3", "2", "1.0.0"}});
    host_window::RunningHost a(library), b(library);
    host_window::HostWindow& shown = a.Window();
    host_window::HostWindow& adding = b.Window();
    std::string failure;
    CString appeared;
    bool inTime = false;
    try {
        for (host_window::HostWindow* window : {&shown, &adding})
            window->Robot().SelectTreeItemAt(window->Tree(), {"第一章"});
        robot::RemoteRobot& remote = adding.Robot();
        remote.Click(adding.Window(), host_window::kAddQuota);
        HWND editor = remote.WaitWindow("定额编辑");
        remote.SetItemText(editor, ids::kNumber, "1-2");
        remote.SetItemText(editor, ids::kName, "乙加的");
        remote.SetItemText(editor, ids::kUnit, "m");
        remote.SetItemText(editor, ids::kCalcUnit, "m");
        remote.Click(editor, IDOK);
        remote.WaitGone(editor);
        remote.WaitUntil([&] { return remote.ListCount(adding.List()) == 2; }, "the item in the adding window");
        // The user turns to the other window.
        ::SetForegroundWindow(shown.Window());
        DWORD start = ::GetTickCount();
        shown.Robot().WaitUntil([&] { return shown.Robot().ListCount(shown.List()) == 2; }, "the item in the other window",
                                kShownWithinMs + 1000);
        inTime = ::GetTickCount() - start <= static_cast<DWORD>(kShownWithinMs);
        appeared = shown.Robot().ListText(shown.List(), 1, 1);
        a.Close();
        b.Close();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(inTime);
    EXPECT_STREQ(appeared, "乙加的");
    EXPECT_EQ(StoredOutline(library), "1-1|土方|m3|2|1.0.0\n1-2|乙加的|m|1|1.0.0\n");
}

// A command can reach the window while another program's window is the
// active one (a host or a tool that sends it). Its name dialog is still the
// window's own: the window is disabled while it is open, so another
// program's change is not read under the command, which holds the tree's
// items until the name is confirmed; the new section goes where the user
// chose it and the change shows afterwards.
TEST(ChangesByOthers, TheNameDialogOfAWindowThatWasNotActiveHoldsOffTheReload) {
    Library library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}, {"2.0.0", "第二章"}, {"2.1.0", "第二章第一节"}});
    host_window::RunningHost a(library), b(library);
    host_window::HostWindow& window = a.Window();
    robot::RemoteRobot& remote = window.Robot();
    HWND owner = nullptr;
    bool enabledWhileOpen = true, shownWhileOpen = true, shownAfter = false;
    std::string failure;
    try {
        remote.SelectTreeItemAt(window.Tree(), {"第一章"});
        remote.WaitUntil([&] {
            ::SetForegroundWindow(b.Window().Window());
            return ::GetForegroundWindow() == b.Window().Window();
        }, "the other window active");
        remote.Command(window.Window(), host_window::kAddSubChapter);
        HWND dialog = remote.WaitWindow("编辑章节");
        owner = ::GetWindow(dialog, GW_OWNER);
        enabledWhileOpen = ::IsWindowEnabled(window.Window()) != FALSE;
        library.Exec("INSERT INTO [index](sura, suraname) VALUES('3.0.0', '他加的章')");
        // The user turns to the window behind the dialog.
        ::SetForegroundWindow(window.Window());
        shownWhileOpen = remote.FindTreeItem(window.Tree(), {"他加的章"}) != nullptr;
        try {
            remote.WaitUntil([&] { return remote.FindTreeItem(window.Tree(), {"他加的章"}) != nullptr; }, "a reload", kShownWithinMs);
        } catch (const robot::RobotTimeout&) {
            shownWhileOpen = false;
        }
        window.ConfirmName(dialog, "新节");
        remote.WaitUntil([&] { return remote.FindTreeItem(window.Tree(), {"第一章", "新节"}) != nullptr || remote.OpenMessageBox(); },
                         "the new section", host_window::kCommandWaitMs);
        ::SetForegroundWindow(window.Window());
        remote.WaitUntil([&] { return remote.FindTreeItem(window.Tree(), {"他加的章"}) != nullptr; }, "the other's chapter", kShownWithinMs);
        shownAfter = true;
        a.Close();
        b.Close();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(owner, window.Window());
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_FALSE(shownWhileOpen);
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.1.0", "1.2.0", "2.0.0", "2.1.0", "3.0.0"}));
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE sura = '1.2.0' AND suraname = '新节'"), 1);
}
