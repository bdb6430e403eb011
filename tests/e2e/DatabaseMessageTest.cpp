// The common database failures reach the user in Chinese, with the
// database's own words on the next line, under the module's caption; the
// change is in neither the tree nor the file. (A read-only file cannot be
// made here: the tests run as root, whom Wine lets write to any file.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ChapterSteps.h"
#include "../support/OtherConnection.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

TEST(DatabaseMessage, AFailedChapterAddSaysWhyInChinese) {
    struct Case {
        const char* what;
        bool whileOpen;  // the cause comes while the window is open, else before it opens
        std::function<void(Library&, std::unique_ptr<fixture::OtherConnection>&)> cause;
        const char* message;
    };
    const Case cases[] = {
        {"another program writes", true,
         [](Library& l, std::unique_ptr<fixture::OtherConnection>& other) {
             other.reset(new fixture::OtherConnection(l.Path()));
             other->Exec("BEGIN IMMEDIATE");
         },
         "定额库正被其他程序使用（已锁定），修改未保存。\ndatabase is locked"},
        {"the library refuses the row", false,
         [](Library& l, std::unique_ptr<fixture::OtherConnection>&) {
             l.Exec("CREATE TRIGGER refuse BEFORE INSERT ON [index] BEGIN SELECT RAISE(ABORT, 'no new chapters'); END");
         },
         "定额库拒绝了这项修改（违反约束），修改未保存。\nno new chapters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第1章"}});
        std::unique_ptr<fixture::OtherConnection> other;
        if (!c.whileOpen) c.cause(library, other);
        Robot::Message shown = {};
        std::string outlineBefore, outlineAfter;
        std::string error = steps::WithTree(library, [&](Robot& r, HWND tree) {
            outlineBefore = Robot::TreeOutline(tree);
            if (c.whileOpen) c.cause(library, other);
            steps::Choose(r, tree, {"第1章"}, ids::kMenuAddChapter);
            steps::TypeName(r, "第2章");
            shown = r.Answer(IDOK, 10000);  // a locked library is waited for first
            r.Sync();
            outlineAfter = Robot::TreeOutline(tree);
            other.reset();
        });
        EXPECT_EQ(error, "");
        EXPECT_STREQ(shown.text, c.message);
        EXPECT_STREQ(shown.caption, "Quarnvale");
        EXPECT_EQ(shown.icon, 0u);
        EXPECT_FALSE(shown.hasCancel);
        EXPECT_EQ(outlineAfter, outlineBefore);
        EXPECT_EQ(library.ChapterCodes(), std::vector<std::string>{"1.0.0"});
    }
}
