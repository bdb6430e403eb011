// Two host programs on one library, a user at each, pressing 确定 at the same
// moment. The library's checks are read in the transaction that stores the
// change, so the two changes are taken one after the other: no code or
// quota number stored twice, nothing lost, and the one refused is told.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../support/OtherConnection.h"
#include "../support/RunningHost.h"
#include "Harness.h"

using fixture::Library;
using host_window::HostWindow;
using host_window::RunningHost;

namespace {
const int kRounds = 4;
const char kDuplicateNumber[] = "定额编号重复！";
const int kQuotaNumber = 3003, kQuotaName = 3011, kQuotaUnit = 3014, kCalcUnit = 3015;

std::string Round(const char* stem, int round) { return std::string(stem) + std::to_string(round); }

// What one window did with its 确定: stored (its dialog gone, the change
// shown), or told with a message box.
struct Outcome {
    bool told = false;
    CString message;
    CString caption;
};

// Waits until the window shows the change or a message box; answers the box.
Outcome AwaitOutcome(HostWindow& window, HWND dialog, const std::function<bool()>& shown) {
    robot::RemoteRobot& remote = window.Robot();
    remote.WaitUntil([&] { return remote.OpenMessageBox() || (!::IsWindowVisible(dialog) && shown()); },
                     "the change shown or a message", host_window::kCommandWaitMs);
    Outcome outcome;
    if (remote.OpenMessageBox()) {
        robot::RemoteRobot::Message message = remote.Answer(IDOK);
        outcome = {true, message.text, message.caption};
    }
    return outcome;
}

// Lines the two 确定 up: another program holds the library's write lock
// while both users press it, and lets go once both windows wait for the
// file (they stop answering), so both changes start from the same file.
class StartingGate {
public:
    explicit StartingGate(const Library& library) : m_other(library.Path()) { m_other.Exec("BEGIN IMMEDIATE"); }
    // Both buttons pressed: waits (bounded, well inside the windows' busy
    // timeout) until both windows wait, then lets go. A window that never
    // waited fails the run: its change would simply follow the other's.
    void OpenWhenBothWait(HWND dialogs[2], HWND windows[2]) {
        DWORD start = ::GetTickCount();
        bool waited[2] = {false, false};
        while (!(waited[0] && waited[1]) && ::GetTickCount() - start < kGateMs) {
            for (int i = 0; i < 2; ++i) waited[i] = waited[i] || Waiting(dialogs[i], windows[i]);
            if (!(waited[0] && waited[1])) ::Sleep(2);
        }
        m_other.Rollback();
        if (!(waited[0] && waited[1]))
            throw robot::RobotTimeout(std::string("the gate opened without both windows waiting for the file: ") +
                                      (waited[0] ? "" : "first ") + (waited[1] ? "" : "second"));
    }

private:
    static const DWORD kGateMs = 1000;
    // The dialog has gone and the window does not answer: it waits for the file.
    static bool Waiting(HWND dialog, HWND window) {
        DWORD_PTR ignored = 0;
        return !::IsWindowVisible(dialog) && !::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 30, &ignored);
    }
    fixture::OtherConnection m_other;
};

int ShownTimes(robot::RemoteRobot& remote, HWND list, const std::string& number) {
    int times = 0;
    for (int row = 0, rows = remote.ListCount(list); row < rows; ++row)
        if (std::string(remote.ListText(list, row, 0).GetString()) == number) ++times;
    return times;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += part + "\n";
    return out;
}
}  // namespace

// Each round both windows add a chapter and press 确定 together; neither
// window numbers it from its own tree, the file in the storing transaction
// does. Chapters go to the end of the table. Sections are put in order right
// behind their chapter, which moves the rows after them to new keys (a
// window refuses a change on a row it shows that has moved since), so each
// round adds under a chapter in front of the ones used before.
TEST(TwoHostsAtOnce, ChaptersConfirmedTogetherGetDistinctCodesAndAreAllStored) {
    struct Case {
        const char* what;
        int command;
        int (*chapter)(int round);  // the number of the chapter the command is on
        std::vector<std::string> newCodes;
    };
    const Case cases[] = {
        {"chapters", host_window::kAddChapter, [](int) { return 4; },
         {"5.0.0", "6.0.0", "7.0.0", "8.0.0", "9.0.0", "10.0.0", "11.0.0", "12.0.0"}},
        {"first sections", host_window::kAddSubChapter, [](int round) { return kRounds - round; },
         {"1.1.0", "1.2.0", "2.1.0", "2.2.0", "3.1.0", "3.2.0", "4.1.0", "4.2.0"}},
    };
    static_assert(kRounds == 4, "the cases name the codes of four rounds, one chapter a round");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}, {"3.0.0", "第3章"}, {"4.0.0", "第4章"}});
        RunningHost first(library), second(library);
        HostWindow* windows[2] = {&first.Window(), &second.Window()};
        std::vector<std::string> added;
        std::string failure;
        try {
            for (int round = 0; round < kRounds; ++round) {
                HWND dialogs[2];
                std::vector<CString> shownAt[2];
                const std::vector<CString> chapter = {("第" + std::to_string(c.chapter(round)) + "章").c_str()};
                for (int i = 0; i < 2; ++i) {
                    dialogs[i] = windows[i]->OpenChapterNameDialog(chapter, c.command);
                    added.push_back(Round(i ? "乙加" : "甲加", round));
                    shownAt[i] = HostWindow::NewItemLabels(chapter, c.command, added.back().c_str());
                    windows[i]->Robot().SetItemText(dialogs[i], host_window::kNameEdit, added.back().c_str());
                }
                HWND mains[2] = {windows[0]->Window(), windows[1]->Window()};
                StartingGate gate(library);
                windows[0]->Robot().Click(dialogs[0], IDOK);
                windows[1]->Robot().Click(dialogs[1], IDOK);
                gate.OpenWhenBothWait(dialogs, mains);
                for (int i = 0; i < 2; ++i) {
                    // By its name where it goes: a reload of the other's change may take
                    // the sections of a chapter that is not open out of the tree meanwhile.
                    robot::RemoteRobot& remote = windows[i]->Robot();
                    Outcome outcome = AwaitOutcome(*windows[i], dialogs[i], [&] {
                        return remote.FindTreeItem(windows[i]->Tree(), shownAt[i]) != nullptr;
                    });
                    if (outcome.told) throw robot::RobotTimeout(std::string("the add was told: ") + outcome.message.GetString());
                }
            }
            first.Close();
            second.Close();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, "");

        std::vector<fixture::StoredChapter> rows = library.Chapters();
        std::set<std::string> codes, names;
        for (const fixture::StoredChapter& row : rows) {
            codes.insert(row.code.GetString());
            names.insert(row.name.GetString());
        }
        EXPECT_EQ(rows.size(), 4u + 2u * kRounds);
        EXPECT_EQ(codes.size(), rows.size()) << "two rows with one code:\n" << Joined(library.ChapterCodes());
        for (const std::string& name : added) EXPECT_EQ(names.count(name), 1u) << name;
        // The new codes follow the ones there were, none left out.
        for (const std::string& code : c.newCodes) EXPECT_EQ(codes.count(code), 1u) << code;
        // In key order every row stands behind its chapter, before the next one.
        std::string chapter = "0";
        for (const fixture::StoredChapter& row : rows) {
            std::string code = row.code.GetString();
            std::string number = code.substr(0, code.find('.'));
            if (code == number + ".0.0") chapter = number;
            EXPECT_EQ(number, chapter) << code << " out of place:\n" << Joined(library.ChapterCodes());
        }
        EXPECT_EQ(fixture::IntegrityOf(library.Path()), "ok");
    }
}

// Each round both windows add a quota item with one new number into one
// chapter and press 确定 together: one row is stored, the other window says
// 定额编号重复！ and opens its dialog again with what was typed.
TEST(TwoHostsAtOnce, OneQuotaNumberConfirmedTogetherIsStoredOnceAndTheOtherIsTold) {
    Library library({{"1.0.0", "第1章"}});
    RunningHost first(library), second(library);
    HostWindow* windows[2] = {&first.Window(), &second.Window()};
    std::vector<std::string> failures;
    int stored[2] = {0, 0};
    try {
        for (HostWindow* window : windows) window->Robot().SelectTreeItemAt(window->Tree(), {"第1章"});
        for (int round = 0; round < kRounds; ++round) {
            std::string number = Round("9-", round);
            HWND dialogs[2];
            int before[2];
            for (int i = 0; i < 2; ++i) {
                robot::RemoteRobot& remote = windows[i]->Robot();
                // The user turns to the window, which then shows every item stored so far.
                ::SetForegroundWindow(windows[i]->Window());
                remote.WaitUntil([&] { return remote.ListCount(windows[i]->List()) == round; }, "the items stored so far");
                before[i] = remote.ListCount(windows[i]->List());
                remote.Click(windows[i]->Window(), host_window::kAddQuota);
                dialogs[i] = remote.WaitWindow("定额编辑");
                remote.SetItemText(dialogs[i], kQuotaNumber, number.c_str());
                remote.SetItemText(dialogs[i], kQuotaName, i ? "乙的" : "甲的");
                remote.SetItemText(dialogs[i], kQuotaUnit, "m3");
                remote.SetItemText(dialogs[i], kCalcUnit, "m3");
            }
            HWND mains[2] = {windows[0]->Window(), windows[1]->Window()};
            StartingGate gate(library);
            windows[0]->Robot().Click(dialogs[0], IDOK);
            windows[1]->Robot().Click(dialogs[1], IDOK);
            gate.OpenWhenBothWait(dialogs, mains);
            Outcome outcomes[2];
            for (int i = 0; i < 2; ++i) {
                HostWindow& window = *windows[i];
                outcomes[i] = AwaitOutcome(window, dialogs[i], [&] { return window.Robot().ListCount(window.List()) > before[i]; });
            }
            SCOPED_TRACE(number);
            EXPECT_NE(outcomes[0].told, outcomes[1].told) << "both or neither window stored " << number;
            for (int i = 0; i < 2; ++i) {
                robot::RemoteRobot& remote = windows[i]->Robot();
                if (!outcomes[i].told) {
                    ++stored[i];
                    EXPECT_STREQ(remote.ListText(windows[i]->List(), before[i], 0), number.c_str());
                    continue;
                }
                EXPECT_STREQ(outcomes[i].message, kDuplicateNumber);
                EXPECT_STREQ(outcomes[i].caption, "提示");
                // The dialog is open again with the number as typed; the user gives up.
                HWND again = remote.WaitWindow("定额编辑");
                EXPECT_STREQ(remote.ItemText(again, kQuotaNumber), number.c_str());
                remote.Click(again, IDCANCEL);
                remote.WaitGone(again);
                // Its own item is not shown; the other window's may be, once read again.
                EXPECT_LE(ShownTimes(remote, windows[i]->List(), number), 1);
            }
        }
        first.Close();
        second.Close();
    } catch (const std::exception& error) {
        failures.push_back(error.what());
    }
    EXPECT_EQ(Joined(failures), "");

    EXPECT_EQ(stored[0] + stored[1], kRounds);
    std::set<std::string> numbers;
    std::vector<fixture::StoredQuota> rows = library.Quotas();
    for (const fixture::StoredQuota& row : rows) numbers.insert(row.number.GetString());
    EXPECT_EQ(rows.size(), static_cast<size_t>(kRounds));
    EXPECT_EQ(numbers.size(), rows.size()) << "one number stored twice";
    for (int round = 0; round < kRounds; ++round) EXPECT_EQ(numbers.count(Round("9-", round)), 1u) << round;
    EXPECT_EQ(fixture::IntegrityOf(library.Path()), "ok");
}

// Window A is asked whether to delete 第2章, which its tree shows without a
// section; meanwhile window B adds one. A's 确定 finds the section in the
// file, so A refuses, the chapter and its section stay, and A then shows
// the section.
TEST(TwoHostsAtOnce, AChapterIsNotDeletedUnderASectionTheOtherWindowJustAdded) {
    Library library({{"1.0.0", "第1章"}, {"2.0.0", "第2章"}});
    RunningHost a(library), b(library);
    robot::RemoteRobot::Message told;
    unsigned shownByA = 0;
    std::string failure;
    try {
        HostWindow& window = a.Window();
        window.Robot().SelectTreeItemAt(window.Tree(), {"第2章"});
        window.Robot().Command(window.Window(), host_window::kDeleteChapter);
        window.Robot().WaitMessageBox();  // 确定删除该章节吗？
        b.Window().AddChapter({"第2章"}, host_window::kAddSubChapter, "乙加的节");
        shownByA = window.TreeCount();  // nothing read while A's question is open
        window.Robot().Answer(IDOK);
        told = window.Robot().Answer();
        ::SetForegroundWindow(window.Window());
        window.Robot().WaitUntil([&] { return window.TreeCountAll() == 3; }, "the section in window A");
        a.Close();
        b.Close();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "");
    EXPECT_STREQ(told.text, "存在节或定额条目,不能删除该章节!");
    EXPECT_STREQ(told.caption, "提示");
    EXPECT_EQ(shownByA, 2u);
    std::vector<std::string> codes = {"1.0.0", "2.0.0", "2.1.0"};
    EXPECT_EQ(library.ChapterCodes(), codes);
    EXPECT_EQ(library.Count("SELECT count(*) FROM [index] WHERE sura = '2.1.0' AND suraname = '乙加的节'"), 1);
    EXPECT_EQ(fixture::IntegrityOf(library.Path()), "ok");
}
