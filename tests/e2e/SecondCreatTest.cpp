// The host calls Creat again from another of its windows, on the same
// thread, while a first quota library window runs. The second window is
// served with a session, views and layout of its own: what either window
// shows and changes is its own library's, each close backs up its own
// library, and the host goes on running.
#include <gtest/gtest.h>

#include "ChapterSteps.h"
#include "CreatingFrame.h"
#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
namespace steps = chapter_steps;

namespace {
fixture::Options Named(const char* name) {
    fixture::Options options;
    options.name = name;
    return options;
}

// A quota library window of the UI thread other than `first`.
HWND WaitOtherMainWindow(Robot& r, HWND first) {
    HWND found = nullptr;
    r.WaitUntil([&] {
        for (HWND window : r.Windows("#32770")) {
            if (window == first || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) continue;
            if (Robot::Text(window) != "定额库" || ::GetDlgItem(window, 0xFFFF)) continue;
            found = window;
            return true;
        }
        return false;
    }, "a second quota library window");
    return found;
}

quota_steps::MainParts PartsOf(HWND window) {
    return {window, ::GetDlgItem(window, ids::kTree), ::GetDlgItem(window, ids::kList)};
}

// Opens the second window from the frame and returns it.
quota_steps::MainParts OpenSecond(Robot& r, const CreatingFrame& frame, HWND first) {
    frame.PostOpen();
    return PartsOf(WaitOtherMainWindow(r, first));
}

// Closes the second window and waits until its Creat has returned (the
// backup taken).
void CloseSecond(Robot& r, const quota_steps::MainParts& second, const CreatingFrame& frame) {
    quota_steps::CloseMain(r, second);
    r.WaitUntil([&] { return frame.Returned(); }, "the second Creat to return");
}

// Deletes the first quota row of the chapter, answering the question.
void DeleteFirstQuota(Robot& r, const quota_steps::MainParts& main, const std::vector<CString>& chapter) {
    quota_steps::SelectChapter(r, main, chapter);
    r.SelectListRows(main.list, {0});
    r.Click(main.window, ids::kDelete);
    r.Answer(IDOK);  // 确认删除该定额
    r.Sync();
}

void DeleteChapter(Robot& r, const quota_steps::MainParts& main, const std::vector<CString>& chapter) {
    r.SelectListRows(main.list, {});
    steps::Choose(r, main.tree, chapter, ids::kMenuDelete);
    r.Answer(IDOK);  // 确定删除该章节吗？
    r.Sync();
}

void AddQuota(Robot& r, const quota_steps::MainParts& main, const std::vector<CString>& chapter,
              const quota_steps::Fields& fields) {
    quota_steps::SelectChapter(r, main, chapter);
    r.Click(main.window, ids::kAdd);
    HWND editor = quota_steps::WaitEditor(r);
    quota_steps::Fill(r, editor, fields);
    quota_steps::ConfirmAccepted(r, editor);
}

std::string LastTopLevelLabel(HWND tree) {
    HTREEITEM last = steps::LastChild(tree, nullptr);
    return last ? Robot::TreeText(tree, last).GetString() : "<none>";
}
}  // namespace

// Two different libraries, the second with fewer chapters than the first:
// each window deletes a quota item and a chapter of its own library only,
// the first one after the second has closed, at a position the second
// library does not have.
TEST(SecondCreat, TwoLibrariesEachWindowShowsChangesAndBacksUpItsOwn) {
    Library first({{"1.0.0", "甲第1章"}, {"2.0.0", "甲第2章"}, {"3.0.0", "甲第3章"}, {"4.0.0", "甲第4章"}},
                  {{"A-1", "甲一", "m", "1", "1.0.0"}, {"A-2", "甲二", "m", "1", "1.0.0"}}, Named("甲库"));
    Library second({{"1.0.0", "乙第1章"}, {"2.0.0", "乙第2章"}},
                   {{"B-1", "乙一", "m", "1", "1.0.0"}, {"B-2", "乙二", "m", "1", "1.0.0"}}, Named("乙库"));
    const std::string firstBefore = fixture::StoredRowsText(first.Path());

    HostFrame frame;
    CreatingFrame otherFrame(second.Name(), second.BaseDir());
    std::string firstShown, secondShown, firstShownAfter, secondList, firstList;
    std::string firstFileWhileSecond, firstFileAfterSecond, secondFileAfterSecond;
    CreatOutcome outcome = RunCreat(first, [&](Robot& r) {
        quota_steps::MainParts one = quota_steps::OpenMain(r);
        firstShown = Robot::TreeOutline(one.tree);

        quota_steps::MainParts two = OpenSecond(r, otherFrame, one.window);
        secondShown = Robot::TreeOutline(two.tree);
        DeleteFirstQuota(r, two, {"乙第1章"});
        secondList = quota_steps::ListOutline(two.list);
        DeleteChapter(r, two, {"乙第2章"});
        firstFileWhileSecond = fixture::StoredRowsText(first.Path());
        CloseSecond(r, two, otherFrame);
        secondFileAfterSecond = fixture::StoredRowsText(second.Path());

        firstShownAfter = Robot::TreeOutline(one.tree);
        DeleteFirstQuota(r, one, {"甲第1章"});
        firstList = quota_steps::ListOutline(one.list);
        DeleteChapter(r, one, {"甲第4章"});
        firstFileAfterSecond = fixture::StoredRowsText(first.Path());
        quota_steps::CloseMain(r, one);
    }, frame.Parent());

    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(firstShown, "甲第1章\n甲第2章\n甲第3章\n甲第4章\n");
    EXPECT_EQ(secondShown, "乙第1章\n乙第2章\n");
    EXPECT_EQ(firstShownAfter, firstShown);
    EXPECT_EQ(secondList, "B-2|乙二|m|m\n");
    EXPECT_EQ(firstList, "A-2|甲二|m|m\n");
    // The second window's deletes touched the first library not at all.
    EXPECT_EQ(firstFileWhileSecond, firstBefore);
    // The first window's deletes, after the second closed, touched its own
    // library only.
    EXPECT_EQ(fixture::StoredRowsText(second.Path()), secondFileAfterSecond);

    std::vector<std::string> firstCodes = {"1.0.0", "2.0.0", "3.0.0"};
    std::vector<std::string> secondCodes = {"1.0.0"};
    EXPECT_EQ(first.ChapterCodes(), firstCodes);
    EXPECT_EQ(second.ChapterCodes(), secondCodes);
    EXPECT_EQ(quota_steps::StoredOutline(first), "A-2|甲二|m|1|1.0.0\n");
    EXPECT_EQ(quota_steps::StoredOutline(second), "B-2|乙二|m|1|1.0.0\n");

    // Both calls returned true, each with its own backup in its dir.
    EXPECT_TRUE(outcome.result);
    EXPECT_STREQ(outcome.dir, first.BackupPath());
    ASSERT_TRUE(otherFrame.Returned());
    EXPECT_TRUE(otherFrame.Result());
    EXPECT_EQ(otherFrame.StringProblems(), "");
    EXPECT_STREQ(otherFrame.Dir(), second.BackupPath());
    EXPECT_EQ(fixture::IntegrityOf(first.BackupPath()), "ok");
    EXPECT_EQ(fixture::IntegrityOf(second.BackupPath()), "ok");
    EXPECT_EQ(fixture::StoredRowsText(first.BackupPath()), fixture::StoredRowsText(first.Path()));
    EXPECT_EQ(fixture::StoredRowsText(second.BackupPath()), secondFileAfterSecond);
    // The host goes on: both of its frames are there and usable again.
    EXPECT_TRUE(::IsWindowEnabled(frame.Handle()));
    EXPECT_TRUE(::IsWindowEnabled(otherFrame.Handle()));
}

// The same library twice: each window adds a chapter and a quota item while
// the other is open; the file holds every one of them, the chapters with
// distinct codes, and each window shows what it added.
TEST(SecondCreat, SameLibraryTwiceBothWindowsAddAndNothingIsLost) {
    Library library({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}}, {{"1-1", "原有", "m", "1", "1.0.0"}});
    HostFrame frame;
    CreatingFrame otherFrame(library.Name(), library.BaseDir());
    std::string secondLast, firstLast, secondList, firstList;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        quota_steps::MainParts one = quota_steps::OpenMain(r);
        quota_steps::MainParts two = OpenSecond(r, otherFrame, one.window);

        steps::Add(r, two.tree, {"第2章"}, ids::kMenuAddChapter, "乙加的章");
        AddQuota(r, two, {"第1章"}, {"1-2", "乙加的", "m2", "m2"});
        // The first window acts while the second is still open.
        steps::Add(r, one.tree, {"第2章"}, ids::kMenuAddChapter, "甲加的章");
        AddQuota(r, one, {"第1章"}, {"1-3", "甲加的", "m3", "m3"});
        secondLast = LastTopLevelLabel(two.tree);
        // The first window, active now, shows the second's chapter too once
        // it has read the file again (the tree in name order).
        r.WaitUntil([&] { return steps::SelectedLabel(one.tree) == "第1章" && LastTopLevelLabel(one.tree) == "乙加的章" &&
                                 Robot::FindTreeItem(one.tree, {"甲加的章"}); },
                    "both new chapters in the first window", 3000);
        firstLast = LastTopLevelLabel(one.tree);
        secondList = quota_steps::ListOutline(two.list);
        firstList = quota_steps::ListOutline(one.list);

        CloseSecond(r, two, otherFrame);
        quota_steps::CloseMain(r, one);
    }, frame.Parent());

    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(secondLast, "乙加的章");
    EXPECT_EQ(firstLast, "乙加的章");
    EXPECT_EQ(secondList, "1-1|原有|m|m\n1-2|乙加的|m2|m2\n");
    // Choosing the chapter reads its items from the file: the second window's too.
    EXPECT_EQ(firstList, "1-1|原有|m|m\n1-2|乙加的|m2|m2\n1-3|甲加的|m3|m3\n");

    std::vector<fixture::StoredChapter> rows = library.Chapters();
    std::vector<std::string> stored;
    for (const fixture::StoredChapter& row : rows) stored.push_back(std::string(row.code.GetString()) + " " + row.name.GetString());
    std::vector<std::string> expected = {"1.0.0 第1章", "2.0.0 第2章", "3.0.0 乙加的章", "4.0.0 甲加的章"};
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(quota_steps::StoredOutline(library), "1-1|原有|m|1|1.0.0\n1-2|乙加的|m2|2|1.0.0\n1-3|甲加的|m3|3|1.0.0\n");
    EXPECT_EQ(fixture::IntegrityOf(library.Path()), "ok");

    EXPECT_TRUE(outcome.result);
    ASSERT_TRUE(otherFrame.Returned());
    EXPECT_TRUE(otherFrame.Result());
    EXPECT_EQ(otherFrame.StringProblems(), "");
    // Both dirs name the one backup; the first window closed last, so it holds everything.
    EXPECT_STREQ(outcome.dir, library.BackupPath());
    EXPECT_STREQ(otherFrame.Dir(), library.BackupPath());
    EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
    EXPECT_EQ(fixture::StoredRowsText(library.BackupPath()), fixture::StoredRowsText(library.Path()));
}

// While the second window runs its loop, the first one still answers its
// keys as a user presses them in it: Delete deletes the selected quota item,
// F2 renames the selected chapter, each in the first window's library.
TEST(SecondCreat, TheFirstWindowsKeysWorkWhileTheSecondIsOpen) {
    Library first({{"1.0.0", "甲第1章"}}, {{"A-1", "甲一", "m", "1", "1.0.0"}, {"A-2", "甲二", "m", "1", "1.0.0"}},
                  Named("甲库"));
    Library second({{"1.0.0", "乙第1章"}}, {{"B-1", "乙一", "m", "1", "1.0.0"}}, Named("乙库"));
    const std::string secondBefore = fixture::StoredRowsText(second.Path());
    HostFrame frame;
    CreatingFrame otherFrame(second.Name(), second.BaseDir());
    Robot::Message question = {};
    std::string firstList;
    CreatOutcome outcome = RunCreat(first, [&](Robot& r) {
        quota_steps::MainParts one = quota_steps::OpenMain(r);
        quota_steps::MainParts two = OpenSecond(r, otherFrame, one.window);

        quota_steps::SelectChapter(r, one, {"甲第1章"});
        r.SelectListRows(one.list, {0});
        r.PressKey(one.list, VK_DELETE);
        question = r.Answer(IDOK);
        r.Sync();
        firstList = quota_steps::ListOutline(one.list);

        r.SelectListRows(one.list, {});
        r.SelectTreeItem(one.tree, steps::Item(one.tree, {"甲第1章"}));
        r.PressKey(one.tree, VK_F2);
        steps::TypeName(r, "甲改名", "修改章节");
        r.Answer(IDOK);  // 确定修改该章节吗？
        r.Sync();

        CloseSecond(r, two, otherFrame);
        quota_steps::CloseMain(r, one);
    }, frame.Parent());

    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(question.text, "确认删除该定额");
    EXPECT_EQ(firstList, "A-2|甲二|m|m\n");
    EXPECT_EQ(quota_steps::StoredOutline(first), "A-2|甲二|m|1|1.0.0\n");
    EXPECT_EQ(first.Count("SELECT count(*) FROM [index] WHERE suraname = '甲改名'"), 1);
    EXPECT_EQ(fixture::StoredRowsText(second.Path()), secondBefore);
}
