// New sections and sub-sections are stored right behind their reference row;
// the rows after it move behind the new row and lose nothing. A change that
// fails leaves file, tree and item table as they were, and says why.
#include <gtest/gtest.h>

#include "ChapterSteps.h"

using fixture::Library;
using fixture::StoredChapter;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
// A plain copy of a stored row that can be compared and printed. The key is part of the equality,
// so a test also notices when a row was stored anew under another key with the same code and name.
struct Row {
    long long key;
    std::string code, name;
    bool operator==(const Row& other) const { return key == other.key && code == other.code && name == other.name; }
};

// Turns NULL into the text <null>, so that a missing code or name differs from an empty one in a
// comparison.
std::vector<Row> RowsOf(const Library& library) {
    std::vector<Row> rows;
    for (const StoredChapter& row : library.Chapters())
        rows.push_back({row.key, row.codeNull ? "<null>" : row.code.GetString(), row.nameNull ? "<null>" : row.name.GetString()});
    return rows;
}

// GoogleTest uses this to print rows when a comparison fails; it is found because it stands in the
// same namespace as Row.
std::ostream& operator<<(std::ostream& out, const Row& row) { return out << row.key << ":" << row.code << ":" << row.name; }
}  // namespace

// The keys show how the insertion works. The four rows start with keys 1 to 4; behind key 2 the
// new section takes 5, and the rows that followed are stored again as 6 and 7, while 3 and 4
// disappear. Rows in front of the new one keep their keys.
TEST(ChapterInsert, WorkedExampleKeepsRowsAndQuotasBehindTheirChapters) {
    fixture::Options options;
    // The closing bracket would end a name quoted in brackets, and the space needs quoting at all.
    options.chapterKey = "Row Key]";  // an awkward name, read at run time
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1.1节"}, {"2.0.0", "第2章"}, {"2.1.0", "第2.1节"}},
                    {{"1-1", "挖土", "m3", "3", "1.1.0"}, {"2-1", "运土", "m3", "3", "2.1.0"}}, options);
    auto quotasBefore = library.Quotas();
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        steps::Add(r, tree, {"第1章", "第1.1节"}, ids::kMenuAddChapter, "第1.2节");
    });
    EXPECT_EQ(error, "");
    std::vector<Row> expected = {{1, "1.0.0", "第1章"}, {2, "1.1.0", "第1.1节"}, {5, "1.2.0", "第1.2节"},
                                 {6, "2.0.0", "第2章"}, {7, "2.1.0", "第2.1节"}};
    EXPECT_EQ(RowsOf(library), expected);
    EXPECT_EQ(library.Quotas().size(), quotasBefore.size());
    // Quota items have to keep their order as well as their number while the chapters around them
    // get new keys.
    for (size_t i = 0; i < quotasBefore.size(); ++i) EXPECT_STREQ(library.Quotas()[i].code, quotasBefore[i].code);
    EXPECT_EQ(steps::ReloadedOutline(library), "第1章\n  第1.1节\n  第1.2节\n第2章\n  第2.1节\n");
}

TEST(ChapterInsert, MovedRowsKeepEveryColumnAndRowsWithoutCodeOrName) {
    fixture::Options options;
    // One column has a default and one has none, so a move that forgets a column shows up: note
    // would fall back to its default and weight to NULL.
    options.chapterExtra = ", note TEXT DEFAULT 'default', weight INTEGER";
    Library library({{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"2.0.0", "c2"}, {nullptr, "no code"}, {"2.1.0", nullptr},
                     {"2.2.0", "s22 'quoted'"}},
                    {}, options);
    // The row without a code gets an explicit NULL in note, which must survive the move and not
    // turn into the default. The row 2.2.0 keeps the default there and has only its weight set.
    library.Exec("UPDATE [index] SET note = 'n2', weight = 7 WHERE sura = '2.0.0';"
                 "UPDATE [index] SET note = NULL WHERE sura IS NULL;"
                 "UPDATE [index] SET weight = 9 WHERE sura = '2.2.0'");
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        steps::Add(r, tree, {"c1", "s11"}, ids::kMenuAddChapter, "s12");
    });
    EXPECT_EQ(error, "");
    // Six rows use keys 1 to 6. The new section takes 7 and the four rows behind 1.1.0 follow as 8
    // to 11, in their old order; the counts below find them by these keys.
    std::vector<Row> expected = {{1, "1.0.0", "c1"}, {2, "1.1.0", "s11"},           {7, "1.2.0", "s12"},
                                 {8, "2.0.0", "c2"}, {9, "<null>", "no code"}, {10, "2.1.0", "<null>"},
                                 {11, "2.2.0", "s22 'quoted'"}};
    EXPECT_EQ(RowsOf(library), expected);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE id = 8 AND note = 'n2' AND weight = 7"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE id = 9 AND note IS NULL AND weight IS NULL"), 1);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE id = 11 AND note = 'default' AND weight = 9"), 1);
    // The new row itself gets the table's defaults and copies nothing from its reference row.
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE id = 7 AND note = 'default' AND weight IS NULL"), 1);
}

TEST(ChapterInsert, AfterTheLastRowOnlyTheNewRowIsStored) {
    Library library({{"1.0.0", "c1"}, {"1.1.0", "s11"}});
    // With this trigger every deletion aborts, so an add that moved rows without need would fail
    // with a message instead of passing unnoticed.
    library.Exec("CREATE TRIGGER no_delete BEFORE DELETE ON [index] BEGIN SELECT RAISE(ABORT, 'nothing may be deleted'); END");
    std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
        steps::Add(r, tree, {"c1", "s11"}, ids::kMenuAddSubChapter, "k111");
        // The second add needs the item made by the first as its reference. Both go behind the
        // last row, so the keys simply run on as 3 and 4.
        steps::Add(r, tree, {"c1", "s11", "k111"}, ids::kMenuAddChapter, "k112");
    });
    EXPECT_EQ(error, "");
    std::vector<Row> expected = {{1, "1.0.0", "c1"}, {2, "1.1.0", "s11"}, {3, "1.1.1", "k111"}, {4, "1.1.2", "k112"}};
    EXPECT_EQ(RowsOf(library), expected);
}

// Each way the change can fail: the message with the database's words, then
// the same rows, the same tree, and an item table that did not grow (the
// next add, once the cause is gone, gets the next index).
TEST(ChapterInsert, AFailureChangesNothingAndIsReported) {
    struct Case {
        const char* what;
        const char* before;  // SQL on the file before it is opened
        // These statements run once the window is open, so the add itself meets the changed table
        // and not the loading of the tree.
        const char* during;  // SQL on the file while the window is open
        const char* undo;    // SQL that removes the cause; null: no retry
        std::vector<CString> on;
        int command;
        const char* message;
    };
    // The triggers stop the change at different steps. In the first case only the copy of 2.0.0 is
    // refused, and as the new row takes its key before the moved ones, that row has to be taken
    // back too. In the last case the view computes abs of the smallest 64-bit integer, which has
    // no positive counterpart, so SQLite reports an overflow when rows are read. The second line
    // of each message is the database's own text.
    const Case cases[] = {
        {"a moved row cannot be stored",
         "CREATE TRIGGER refuse_copy BEFORE INSERT ON [index] WHEN NEW.sura = '2.0.0' BEGIN SELECT RAISE(ABORT, 'copy refused'); END",
         nullptr, "DROP TRIGGER refuse_copy", {"c1", "s11"}, ids::kMenuAddChapter, "定额库拒绝了这项修改（违反约束），修改未保存。\ncopy refused"},
        {"the moved rows cannot be deleted",
         "CREATE TRIGGER refuse_delete BEFORE DELETE ON [index] BEGIN SELECT RAISE(ABORT, 'delete refused'); END",
         nullptr, "DROP TRIGGER refuse_delete", {"c1", "s11"}, ids::kMenuAddChapter, "定额库拒绝了这项修改（违反约束），修改未保存。\ndelete refused"},
        {"the new row cannot be stored",
         "CREATE TABLE rules(x); CREATE TRIGGER refuse_new BEFORE INSERT ON [index] WHEN NEW.sura = '1.1.1' "
         "BEGIN SELECT RAISE(ABORT, 'new row refused'); END",
         nullptr, "DROP TRIGGER refuse_new", {"c1", "s11"}, ids::kMenuAddSubChapter, "定额库拒绝了这项修改（违反约束），修改未保存。\nnew row refused"},
        {"a new chapter cannot be stored",
         "CREATE TRIGGER refuse_chapter BEFORE INSERT ON [index] BEGIN SELECT RAISE(ABORT, 'chapter refused'); END",
         nullptr, "DROP TRIGGER refuse_chapter", {"c2"}, ids::kMenuAddChapter, "定额库拒绝了这项修改（违反约束），修改未保存。\nchapter refused"},
        {"the table cannot be read", nullptr, "ALTER TABLE [index] RENAME TO hidden",
         "ALTER TABLE hidden RENAME TO [index]", {"c2"}, ids::kMenuAddChapter, "定额库操作失败，修改未保存。\nno such table: index"},
        {"the row key's name cannot be learnt", nullptr,
         "ALTER TABLE [index] RENAME TO hidden; CREATE VIEW [index] AS SELECT *, abs(-9223372036854775807 - 1) AS boom FROM hidden",
         "DROP VIEW [index]; ALTER TABLE hidden RENAME TO [index]", {"c1", "s11"}, ids::kMenuAddChapter, "定额库操作失败，修改未保存。\ninteger overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "c1"}, {"1.1.0", "s11"}, {"2.0.0", "c2"}, {"2.1.0", "s21"}});
        // Runs after the four rows are stored, so a trigger that refuses 2.0.0 does not hinder the
        // setup.
        if (c.before) library.Exec(c.before);
        std::vector<Row> before;
        std::string outlineBefore, outlineAfter;
        Robot::Message shown;
        LPARAM retriedData = -1;
        bool noOtherMessage = true;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            if (c.during) library.Exec(c.during);
            // The word hidden in the undo statement marks the cases where the table is renamed or
            // replaced by a view and cannot be read now; before then stays empty until the cause
            // is removed. A null undo is tested first, since no string can be made from it.
            if (!c.undo || std::string(c.undo).find("hidden") == std::string::npos) before = RowsOf(library);
            outlineBefore = Robot::TreeOutline(tree);
            steps::Choose(r, tree, c.on, c.command);
            // The name is still asked for and confirmed; the failure is reported only afterwards,
            // when the change is to be stored.
            steps::TypeName(r, "new");
            shown = r.Answer();
            noOtherMessage = r.NoOtherDialog(::GetParent(tree));
            outlineAfter = Robot::TreeOutline(tree);
            if (!c.undo) return;
            library.Exec(c.undo);
            // A change the window shows once it has read the file again: the
            // retry starts from the tree as read, not in the middle of a reload.
            library.Exec("UPDATE [index] SET suraname = 's21改' WHERE sura = '2.1.0'");
            r.WaitUntil([&] { return Robot::FindTreeItem(tree, {"c2", "s21改"}) != nullptr; }, "the tree read again");
            // Filled here for the cases that could not be read earlier. The renamed section does
            // not matter, as only the number of rows is compared after a retry.
            if (before.empty()) before = RowsOf(library);
            steps::Add(r, tree, c.on, c.command, "retried");
            HTREEITEM on = steps::Item(tree, c.on);
            // A sub-section hangs below the chosen item, a sibling below that item's parent. For a
            // chapter the parent is null, which means the top level.
            HTREEITEM parent = c.command == ids::kMenuAddSubChapter ? on : Robot::TreeNext(tree, on, TVGN_PARENT);
            retriedData = Robot::TreeData(tree, steps::LastChild(tree, parent));
        });
        EXPECT_EQ(error, "");
        EXPECT_STREQ(shown.text, c.message);
        EXPECT_STREQ(shown.caption, "Quarnvale");
        EXPECT_EQ(shown.icon, 0u);
        EXPECT_FALSE(shown.hasCancel);
        EXPECT_TRUE(noOtherMessage);
        EXPECT_EQ(outlineAfter, outlineBefore);
        std::vector<Row> after = RowsOf(library);
        if (c.undo) {
            // The four rows hold entries 0 to 3, so the retry gets 4; had the failed add kept an
            // entry, it would be 5.
            EXPECT_EQ(retriedData, 4);  // the failed add took no entry
            // One row more than before: the failed add left none and the retry stored one.
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const Row& row) { return row.name == "new"; }), 0);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}
