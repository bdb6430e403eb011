// The tree inserts a chapter's sections only when they are first needed:
// finding, adding and deleting work on chapters the user never opened, and
// the tree then shows what it showed when everything was inserted at load.
// The items are read here with plain tree messages, which open nothing.
#include <gtest/gtest.h>

#include "ChapterSteps.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
// Two checks of the window for others' changes and the reload after them.
const int kReloadWithinMs = 3000;

std::vector<HTREEITEM> InsertedChildren(HWND tree, HTREEITEM parent) {
    std::vector<HTREEITEM> items;
    auto next = [&](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    for (HTREEITEM item = parent ? next(parent, TVGN_CHILD) : next(nullptr, TVGN_ROOT); item; item = next(item, TVGN_NEXT))
        items.push_back(item);
    return items;
}

// The labels of the children the tree holds now, "|" between them.
std::string InsertedLabels(HWND tree, HTREEITEM parent) {
    std::string labels;
    for (HTREEITEM item : InsertedChildren(tree, parent)) labels += (labels.empty() ? "" : "|") + std::string(Robot::TreeText(tree, item));
    return labels;
}

HTREEITEM TopLevel(HWND tree, const char* label) {
    for (HTREEITEM item : InsertedChildren(tree, nullptr))
        if (Robot::TreeText(tree, item) == label) return item;
    throw std::runtime_error(std::string("no top-level item ") + label);
}

// Whether the item shows the expand button.
bool HasButton(HWND tree, HTREEITEM item) {
    TVITEMA query = {};
    query.mask = TVIF_HANDLE | TVIF_CHILDREN;
    query.hItem = item;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return query.cChildren != 0;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
    return (::SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Three chapters, each with sections stored out of their natural order.
Library ThreeChapters() {
    return Library({{"1.0.0", "第1章"}, {"1.2.0", "第1.2节"}, {"1.1.0", "第1.1节"},
                    {"2.0.0", "第2章"}, {"2.1.0", "第2.1节"}, {"2.10.0", "第2.10节"}, {"2.2.0", "第2.2节"},
                    {"3.0.0", "第3章"}, {"3.1.0", "第3.1节"}, {"3.1.1", "第3.1.1目 砌砖"}, {"3.1.2", "第3.1.2目"}},
                   {{"3-1", "砌砖墙", "m3", "3", "3.1.1"}});
}
}  // namespace

// At load only the chapters are in the tree, each with its button; the find
// reaches a sub-section whose chapter was never opened, opens its parents
// and selects it, and its items show.
TEST(ChapterTreeLazy, FindSelectsASubSectionWhoseChapterWasNeverOpened) {
    Library library = ThreeChapters();
    std::string atLoad, buttons, selected, parentsOpen, sections, rows;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        HWND window = ::GetParent(tree);
        atLoad = InsertedLabels(tree, nullptr);
        for (HTREEITEM chapter : InsertedChildren(tree, nullptr))
            buttons += std::string(HasButton(tree, chapter) ? "+" : "-") + (InsertedChildren(tree, chapter).empty() ? "0" : "n");
        HWND field = ::GetDlgItem(window, ids::kFindText), status = ::GetDlgItem(window, ids::kFindStatus);
        r.PressKeyWith(tree, 'F', {VK_CONTROL});
        r.WaitUntil([&] { return r.Focused() == field; }, "the focus in the find field");
        r.SetText(field, "砌砖");
        r.SetText(status, "");
        r.PressKey(field, VK_RETURN);
        r.WaitUntil([&] { return !Robot::Text(status).IsEmpty(); }, "the find's label");
        r.Sync();
        HTREEITEM caret = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        selected = caret ? Robot::TreeText(tree, caret).GetString() : "<none>";
        HTREEITEM chapter = TopLevel(tree, "第3章");
        std::vector<HTREEITEM> chapterSections = InsertedChildren(tree, chapter);
        sections = InsertedLabels(tree, chapter) + " / " + (chapterSections.empty() ? "" : InsertedLabels(tree, chapterSections[0]));
        parentsOpen = std::string(IsExpanded(tree, chapter) ? "open" : "closed") + "," +
                      (chapterSections.empty() ? "none" : IsExpanded(tree, chapterSections[0]) ? "open" : "closed");
        HWND list = ::GetDlgItem(window, ids::kList);
        r.WaitUntil([&] { return Robot::ListCount(list) == 1; }, "the sub-section's item in the list");
        rows = Robot::ListText(list, 0, 0).GetString();
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(atLoad, "第1章|第2章|第3章");
    EXPECT_EQ(buttons, "+0+0+0");  // a button each, no section inserted yet
    EXPECT_EQ(selected, "第3.1.1目 砌砖");
    EXPECT_EQ(parentsOpen, "open,open");
    EXPECT_EQ(sections, "第3.1节 / 第3.1.1目 砌砖|第3.1.2目");
    EXPECT_EQ(rows, "3-1");
}

// A section added under a chapter never opened comes after the chapter's
// stored sections, each shown once and in natural order, and is stored
// behind the one the tree shows last (第2.10节, not the last row stored).
TEST(ChapterTreeLazy, ASectionAddedUnderAChapterNeverOpenedComesAfterItsSections) {
    Library library = ThreeChapters();
    std::string before, after, expanded;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        HTREEITEM chapter = TopLevel(tree, "第2章");
        before = InsertedLabels(tree, chapter);
        r.ChooseTreeCommand(tree, chapter, ids::kMenuAddSubChapter);
        steps::TypeName(r, "新节");
        r.Sync();
        after = InsertedLabels(tree, chapter);
        ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(chapter));
        r.Sync();
        expanded = InsertedLabels(tree, chapter);
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "第2.1节|第2.2节|第2.10节|新节");
    EXPECT_EQ(expanded, after);  // opening it inserts nothing twice
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.2.0", "1.1.0", "2.0.0", "2.1.0", "2.10.0", "2.11.0",
                                                                "2.2.0", "3.0.0", "3.1.0", "3.1.1", "3.1.2"}));
    // Opened again, the library shows it in the same place.
    EXPECT_EQ(steps::ReloadedOutline(library),
              "第1章\n  第1.1节\n  第1.2节\n第2章\n  第2.1节\n  第2.2节\n  第2.10节\n  新节\n第3章\n  第3.1节\n    第3.1.1目 砌砖\n    第3.1.2目\n");
}

// Deleting a chapter's last section takes its button away, so nothing is
// left to open; a chapter that keeps a section keeps its button.
TEST(ChapterTreeLazy, DeletingTheLastSectionTakesTheChaptersButtonAway) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "唯一的节"}, {"2.0.0", "第2章"}, {"2.1.0", "第2.1节"}, {"2.2.0", "第2.2节"}});
    bool buttonBefore = false, buttonAfter = true, opens = true, otherKeeps = false;
    std::string left;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        HTREEITEM chapter = TopLevel(tree, "第1章");
        buttonBefore = HasButton(tree, chapter);
        steps::Choose(r, tree, {"第1章", "唯一的节"}, ids::kMenuDelete);
        r.Answer(IDOK);  // 确定删除该章节吗？
        r.Sync();
        left = InsertedLabels(tree, chapter);
        buttonAfter = HasButton(tree, chapter);
        ::SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(chapter));
        opens = ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(chapter)) != 0 && IsExpanded(tree, chapter);
        HTREEITEM other = TopLevel(tree, "第2章");
        steps::Choose(r, tree, {"第2章", "第2.2节"}, ids::kMenuDelete);
        r.Answer(IDOK);
        r.Sync();
        otherKeeps = HasButton(tree, other) && InsertedLabels(tree, other) == "第2.1节";
    });
    EXPECT_EQ(error, "");
    EXPECT_TRUE(buttonBefore);
    EXPECT_EQ(left, "");
    EXPECT_FALSE(buttonAfter);
    EXPECT_FALSE(opens);
    EXPECT_TRUE(otherKeeps);
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "2.0.0", "2.1.0"}));
}

// Another program changes the library while the user has 第3章 and its
// 第3.1节 open, 第2章 opened once and closed again, and 第1章 never opened:
// the reload keeps open what was open, the selection on its chapter, and
// every closed chapter its button; opening one afterwards shows its sections
// as stored now, each once, in natural order.
TEST(ChapterTreeLazy, AReloadOfOthersChangesKeepsWhatIsOpen) {
    Library library({{"1.0.0", "第1章"}, {"1.2.0", "第1.2节"}, {"1.1.0", "第1.1节"},
                     {"2.0.0", "第2章"}, {"2.1.0", "第2.1节"}, {"2.10.0", "第2.10节"}, {"2.2.0", "第2.2节"},
                     {"3.0.0", "第3章"}, {"3.1.0", "第3.1节"}, {"3.1.2", "第3.1.2目"}, {"3.1.1", "第3.1.1目"}});
    std::string open, buttons, sections, selected, firstOpened, secondOpened;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        auto expand = [&](HTREEITEM item, UINT action) { ::SendMessageA(tree, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)); };
        auto section = [&](const char* chapter) { return InsertedChildren(tree, TopLevel(tree, chapter)).at(0); };
        expand(TopLevel(tree, "第3章"), TVE_EXPAND);
        expand(section("第3章"), TVE_EXPAND);
        r.SelectTreeItem(tree, InsertedChildren(tree, section("第3章")).at(1));
        expand(TopLevel(tree, "第2章"), TVE_EXPAND);
        expand(TopLevel(tree, "第2章"), TVE_COLLAPSE);
        library.Exec("INSERT INTO [index](sura, suraname) VALUES('3.1.3', '第3.1.3目 他加的');"
                     "UPDATE [index] SET suraname = '第2.2节 改名' WHERE sura = '2.2.0';"
                     "DELETE FROM [index] WHERE sura = '1.2.0'");
        // The new row shows under the open section (the path is open: the look-up opens nothing).
        r.WaitUntil([&] { return Robot::FindTreeItem(tree, {"第3章", "第3.1节", "第3.1.3目 他加的"}) != nullptr; }, "the reload",
                    kReloadWithinMs);
        r.Sync();
        for (HTREEITEM chapter : InsertedChildren(tree, nullptr)) {
            open += std::string(IsExpanded(tree, chapter) ? "open" : "closed") + " ";
            buttons += HasButton(tree, chapter) ? "+" : "-";
        }
        open += IsExpanded(tree, section("第3章")) ? "open" : "closed";
        sections = InsertedLabels(tree, section("第3章"));
        selected = steps::SelectedLabel(tree).GetString();
        expand(TopLevel(tree, "第1章"), TVE_EXPAND);
        firstOpened = InsertedLabels(tree, TopLevel(tree, "第1章"));
        expand(TopLevel(tree, "第2章"), TVE_EXPAND);
        secondOpened = InsertedLabels(tree, TopLevel(tree, "第2章"));
    });
    EXPECT_EQ(error, "");
    EXPECT_EQ(open, "closed closed open open");  // 第1章 第2章 第3章, then 第3.1节
    EXPECT_EQ(buttons, "+++");
    EXPECT_EQ(sections, "第3.1.1目|第3.1.2目|第3.1.3目 他加的");
    EXPECT_EQ(selected, "第3.1.2目");
    EXPECT_EQ(firstOpened, "第1.1节");
    EXPECT_EQ(secondOpened, "第2.1节|第2.2节 改名|第2.10节");
}
