// Adding chapters, sections and sub-sections from the tree's menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChapterSteps.h"

using fixture::Chapter;
using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
// Names that sort like their codes: 第3章, 第3.2节, 第3.2.1目.
std::string NameOf(const std::string& code) {
    // A code has to contain two dots, since the parts are cut at the first and the last one: 3.2.1
    // gives n = 3, m = 2, k = 1. The test for m comes before the one for k because a chapter such
    // as 3.0.0 has zeros in both places and would otherwise be named as a section.
    size_t first = code.find('.'), second = code.rfind('.');
    std::string n = code.substr(0, first), m = code.substr(first + 1, second - first - 1), k = code.substr(second + 1);
    if (m == "0") return "第" + n + "章";
    if (k == "0") return "第" + n + "." + m + "节";
    return "第" + code + "目";
}

// The caller owns the name strings, so the pointers taken from them stay valid for as long as its
// vector lives unchanged. The names are collected completely before the second loop takes a
// pointer, because a later push_back could move the strings.
std::vector<Chapter> RowsOf(const std::vector<std::string>& codes, std::vector<std::string>& names) {
    names.clear();
    for (const std::string& code : codes) names.push_back(NameOf(code));
    std::vector<Chapter> rows;
    for (size_t i = 0; i < codes.size(); ++i) rows.push_back({codes[i].c_str(), names[i].c_str()});
    return rows;
}

// The labels leading to the item of a code: its chapter, section, itself.
std::vector<CString> PathOf(const std::string& code) {
    size_t first = code.find('.'), second = code.rfind('.');
    std::string n = code.substr(0, first), m = code.substr(first + 1, second - first - 1), k = code.substr(second + 1);
    // Each ancestor's code is the item's own code with the lower parts set to 0, so its label
    // comes from NameOf as well. For 3.2.1 the path is 第3章, 第3.2节, 第3.2.1目; for 3.0.0 it ends
    // after the chapter.
    std::vector<CString> path = {NameOf(n + ".0.0").c_str()};
    if (m != "0") path.push_back(NameOf(n + "." + m + ".0").c_str());
    if (m != "0" && k != "0") path.push_back(NameOf(code).c_str());
    return path;
}
}  // namespace

// The worked examples of adding: the new code, where its row is stored, and
// where the tree shows it then and after the next load. The new name starts
// with "A" so that the next load sorts it first among its siblings, while
// right after the add it stands last.
TEST(ChapterAdd, WorkedExamples) {
    const std::vector<std::string> worked = {"1.0.0", "1.1.0", "2.0.0", "3.0.0", "3.1.0", "3.2.0", "3.2.1", "3.2.2", "3.3.0"};
    // The same rows without 3.3.0, so that the last section of chapter 3 is one that has
    // sub-sections of its own.
    const std::vector<std::string> noSection33 = {"1.0.0", "1.1.0", "2.0.0", "3.0.0", "3.1.0", "3.2.0", "3.2.1", "3.2.2"};
    struct Case {
        const std::vector<std::string>* library;
        const char* on;
        int command;
        const char* newCode;
        const char* storedAfter;  // null: at the end
        const char* parent;       // null: top level
    };
    // kMenuAddChapter adds a sibling of the chosen item, kMenuAddSubChapter a child. The number
    // follows the last sibling, not the chosen item: on 3.1.0 the new section is 3.4.0, because
    // 3.3.0 exists. In the last case the new 3.3.0 belongs behind 3.2.2, past the sub-sections of
    // 3.2.0, and not directly behind its sibling.
    const Case cases[] = {
        {&worked, "1.0.0", ids::kMenuAddChapter, "4.0.0", nullptr, nullptr},
        {&worked, "3.0.0", ids::kMenuAddChapter, "4.0.0", nullptr, nullptr},
        {&worked, "3.1.0", ids::kMenuAddChapter, "3.4.0", "3.3.0", "3.0.0"},
        {&worked, "3.2.0", ids::kMenuAddChapter, "3.4.0", "3.3.0", "3.0.0"},
        {&worked, "1.1.0", ids::kMenuAddChapter, "1.2.0", "1.1.0", "1.0.0"},
        {&worked, "3.2.1", ids::kMenuAddChapter, "3.2.3", "3.2.2", "3.2.0"},
        {&worked, "3.0.0", ids::kMenuAddSubChapter, "3.4.0", "3.3.0", "3.0.0"},
        {&worked, "2.0.0", ids::kMenuAddSubChapter, "2.1.0", "2.0.0", "2.0.0"},
        {&worked, "3.3.0", ids::kMenuAddSubChapter, "3.3.1", "3.3.0", "3.3.0"},
        {&noSection33, "3.1.0", ids::kMenuAddChapter, "3.3.0", "3.2.2", "3.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.on) + (c.command == ids::kMenuAddChapter ? " 增加章节" : " 增加子章节"));
        // Declared before the library and therefore destroyed after it, so the strings behind the
        // row pointers outlive it.
        std::vector<std::string> names;
        Library library;
        library.AddChapters(RowsOf(*c.library, names));

        CString lastLabel, selected;
        // No table index is -1, so the value shows when the steps below never got as far as
        // reading the item.
        LPARAM newData = -1;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            steps::Add(r, tree, PathOf(c.on), c.command, "A新");
            // A null parent stands for the top level, where new chapters go; otherwise the parent
            // is looked up again by its labels once the add is done.
            HTREEITEM parent = c.parent ? steps::Item(tree, PathOf(c.parent)) : nullptr;
            HTREEITEM last = steps::LastChild(tree, parent);
            lastLabel = Robot::TreeText(tree, last);
            newData = Robot::TreeData(tree, last);
            selected = steps::SelectedLabel(tree);
        });
        // Fatal, because the values checked next are filled in by the steps that may have failed.
        ASSERT_EQ(error, "");
        EXPECT_STREQ(lastLabel, "A新");
        // Entries count from 0: the nine rows of the larger library hold 0 to 8 and the new item
        // gets 9; with eight rows it gets 8.
        EXPECT_EQ(newData, static_cast<LPARAM>(c.library->size()));  // a new entry at the end of the table
        EXPECT_STREQ(selected, NameOf(c.on).c_str());                 // the selection stays

        std::vector<std::string> expected = *c.library;
        // The code in storedAfter must occur in the library, as the + 1 steps past the row found.
        // For 1.1.0 that is index 1, so 1.2.0 goes to index 2, in front of 2.0.0.
        auto at = c.storedAfter ? std::find(expected.begin(), expected.end(), c.storedAfter) + 1 : expected.end();
        expected.insert(at, c.newCode);
        EXPECT_EQ(library.ChapterCodes(), expected);
        // The position in the expected list serves as the index of the stored row, which relies on
        // the two orders being equal as just checked.
        EXPECT_EQ(library.Chapters()[std::find(expected.begin(), expected.end(), c.newCode) - expected.begin()].name, "A新");

        bool firstAfterReload = false;
        // A second window on the same library builds its tree from the stored rows, so this sees
        // the sorted order and not the place the add gave the item.
        error = steps::WithTree(library, [&](Robot&, HWND tree) {
            HTREEITEM parent = c.parent ? steps::Item(tree, PathOf(c.parent)) : nullptr;
            HTREEITEM first = Robot::TreeNext(tree, parent, parent ? TVGN_CHILD : TVGN_ROOT);
            firstAfterReload = Robot::TreeText(tree, first) == "A新";
        });
        EXPECT_EQ(error, "");
        EXPECT_TRUE(firstAfterReload);
    }
}

// The name dialog opens with its prompt selected and the focus in the edit,
// and comes back, without a message, until the name is usable.
TEST(ChapterAdd, NameDialogAcceptanceLoop) {
    struct Case {
        std::vector<const char*> refused;  // typed and confirmed, each brings the dialog back
        const char* last;                  // confirmed last; null: cancelled instead
    };
    // Only the exact prompt, an empty text and plain spaces are refused. The prompt with one more
    // character, even a leading space, is a name, and surrounding spaces are kept: the stored name
    // is compared with the text exactly as typed.
    const Case cases[] = {
        {{"请输入章节名称", "", "   "}, "　　"},  // full-width spaces are a name
        {{}, " 前后有空格 "},
        {{}, "请输入章节名称x"},
        {{}, " 请输入章节名称"},
        {{"  "}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last ? c.last : "(cancelled)");
        Library library({{"1.0.0", "第1章"}});
        std::vector<std::string> shownTexts;
        // The flags start true and are combined with each round's result, so one bad appearance of
        // the dialog is not hidden by a later good one.
        bool selectedAll = true, focused = true, noMessage = true;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            steps::Choose(r, tree, {"第1章"}, ids::kMenuAddChapter);
            // One round for each refused text and one more for the final action: three refused
            // texts make four rounds and four recorded prompts.
            for (size_t i = 0; i <= c.refused.size(); ++i) {
                // The window and its edit are looked up in every round, because a handle from the
                // round before may belong to a dialog that has closed.
                HWND dialog = r.WaitWindow("编辑章节");
                HWND edit = ::GetDlgItem(dialog, ids::kNameEdit);
                // Read before anything is typed, so it shows what the dialog came back with: the
                // prompt again, not the text just refused.
                CString text = Robot::Text(edit);
                shownTexts.push_back(text.GetString());
                DWORD start = 0, end = 0;
                ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                // The seven characters of the prompt must give the range 0 to 7; its length in
                // bytes would be larger.
                selectedAll = selectedAll && start == 0 && static_cast<int>(end) == text.CharCount();  // in characters
                // The size field must be set before the call, or GetGUIThreadInfo fails. The focus
                // is asked of the window's own thread, since GetFocus would report only on the
                // calling thread.
                GUITHREADINFO gui = {sizeof gui};
                ::GetGUIThreadInfo(r.UiThread(), &gui);
                focused = focused && gui.hwndFocus == edit;
                if (i < c.refused.size()) {
                    steps::TypeName(r, c.refused[i]);
                } else if (c.last) {
                    steps::TypeName(r, c.last);
                } else {
                    r.Click(dialog, IDCANCEL);
                    // Waiting for the dialog to go keeps the check for other dialogs below from
                    // meeting the one being cancelled.
                    r.WaitGone(dialog);
                }
            }
            noMessage = r.NoOtherDialog(::GetParent(tree));
        });
        EXPECT_EQ(error, "");
        EXPECT_EQ(shownTexts, std::vector<std::string>(c.refused.size() + 1, "请输入章节名称"));
        EXPECT_TRUE(selectedAll);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(noMessage);
        std::vector<fixture::StoredChapter> rows = library.Chapters();
        if (c.last) {
            // Fatal, because rows[1] is read next. The library starts with chapter 1 alone, so the
            // new one is 2.0.0.
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_STREQ(rows[1].code, "2.0.0");
            EXPECT_STREQ(rows[1].name, c.last);
        } else {
            EXPECT_EQ(rows.size(), 1u);
        }
    }
}

// Quotes and other SQL characters are data: stored and shown as typed, also
// in rows that a later insertion moves.
TEST(ChapterAdd, NamesWithSqlCharactersAreStoredVerbatim) {
    // Holds both kinds of quotes, a statement end, brackets, a comment start and the LIKE
    // wildcards.
    const char* tricky = "5'号\"; DROP TABLE [index]; --%_";
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "O'Brien's \"章\""}});
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        // The order matters: the first add stores the tricky name as 3.0.0 at the end, and the
        // second puts 1.2.0 behind 1.1.0 and so moves 2.0.0 and 3.0.0. The name thus goes through
        // both the storing of a new row and the moving of an old one.
        steps::Add(r, tree, {"第1章"}, ids::kMenuAddChapter, tricky);
        steps::Add(r, tree, {"第1章", "第1.1节"}, ids::kMenuAddChapter, "it's");
    });
    EXPECT_EQ(error, "");
    std::vector<fixture::StoredChapter> rows = library.Chapters();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_STREQ(rows[2].name, "it's");
    EXPECT_STREQ(rows[3].name, "O'Brien's \"章\"");
    EXPECT_STREQ(rows[4].code, "3.0.0");
    EXPECT_STREQ(rows[4].name, tricky);
    // The reload sorts siblings by name: 5 comes before O, and both before 第; likewise it's comes
    // before 第1.1节.
    EXPECT_EQ(steps::ReloadedOutline(library), std::string("5'号\"; DROP TABLE [index]; --%_\nO'Brien's \"章\"\n第1章\n  it's\n  第1.1节\n"));
}

// Collects four message boxes in a fixed order, two for commands without a selection and two for
// places that hold quota items, and then checks that no name dialog was opened and no row stored.
// The last field of each quota item is the code of the chapter it belongs to.
TEST(ChapterAdd, RefusalsComeBeforeAnyDialog) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "有定额的节"}, {"2.0.0", "有定额的章"}},
                    {{"1-1", "挖土", "m3", "3", "1.1.0"}, {"2-1", "运土", "m3", "3", "2.0.0"}});
    std::vector<Robot::Message> shown;
    bool noDialog = true;
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        HWND window = ::GetParent(tree);
        // Nothing selected: the commands ask for a place.
        for (WPARAM command : {3023, 3025}) {
            // Cleared again for each command, so that neither depends on what the other left
            // selected. The command is posted, because a sent one would not return until its
            // message box was closed, and the box is answered from here.
            steps::ClearSelection(r, tree);
            ::PostMessageA(window, WM_COMMAND, command, 0);
            shown.push_back(r.Answer());
        }
        // Sub-chapters only where there are no quota items.
        steps::Choose(r, tree, {"第1章", "有定额的节"}, ids::kMenuAddSubChapter);
        shown.push_back(r.Answer());
        steps::Choose(r, tree, {"有定额的章"}, ids::kMenuAddSubChapter);
        shown.push_back(r.Answer());
        noDialog = r.NoOtherDialog(window);
    });
    EXPECT_EQ(error, "");
    // Fatal, because the loops below index four entries.
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(shown[i].text, "请选择要添加的位置！");
        EXPECT_STREQ(shown[i].caption, "定额库");
        EXPECT_EQ(shown[i].icon, 0u);
        EXPECT_FALSE(shown[i].hasCancel);
    }
    for (int i = 2; i < 4; ++i) {
        EXPECT_STREQ(shown[i].text, "存在定额的章节下,不能创建子章节!");
        EXPECT_STREQ(shown[i].caption, "提示");
        EXPECT_EQ(shown[i].icon, 0u);
        EXPECT_FALSE(shown[i].hasCancel);
    }
    EXPECT_TRUE(noDialog);
    // A refusal must not leave a row behind either.
    EXPECT_EQ(library.ChapterCodes(), (std::vector<std::string>{"1.0.0", "1.1.0", "2.0.0"}));
}

// Where the tree's order and the codes' order disagree, the number after
// the last sibling may already be stored; the new code is still free.
TEST(ChapterAdd, NewCodesAreFreeWhenTreeOrderAndCodeOrderDisagree) {
    struct Case {
        const char* what;
        std::vector<Chapter> rows;
        std::vector<CString> on;
        int command;
        const char* newCode;
    };
    // In the first case counting on from the last stored row, 1.1.0, would give 2.0.0, which is
    // taken, so 3.0.0 is expected. In the second the names put 3.2.0 before 3.1.0, and the number
    // after the last one shown would be the existing 3.2.0. In the fourth 1.1.0 is stored behind
    // chapter 2, so the first section of c1 has to be 1.2.0.
    const Case cases[] = {
        {"the last stored row is not of the highest chapter",
         {{"1.0.0", "c1"}, {"2.0.0", "c2"}, {"1.1.0", "s11"}}, {"c1"}, ids::kMenuAddChapter, "3.0.0"},
        {"the last section shown is not the highest",
         {{"3.0.0", "c3"}, {"3.1.0", "b"}, {"3.2.0", "a"}}, {"c3", "a"}, ids::kMenuAddChapter, "3.3.0"},
        {"the last sub-section shown is not the highest",
         {{"3.0.0", "c3"}, {"3.1.0", "s"}, {"3.1.1", "b"}, {"3.1.2", "a"}}, {"c3", "s", "a"}, ids::kMenuAddChapter, "3.1.3"},
        {"a first section whose code a section stored elsewhere holds",
         {{"1.0.0", "c1"}, {"2.0.0", "c2"}, {"1.1.0", "under c2"}}, {"c1"}, ids::kMenuAddSubChapter, "1.2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library;
        library.AddChapters(c.rows);
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) { steps::Add(r, tree, c.on, c.command, "new"); });
        EXPECT_EQ(error, "");
        std::vector<std::string> codes = library.ChapterCodes();
        // No case has the new code among its rows, so one occurrence means that the add stored it
        // and did not duplicate it.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), std::string(c.newCode)), 1);
        EXPECT_EQ(codes.size(), c.rows.size() + 1);
    }
}
