// Several host programs on one library, a user at each working at random for
// a bounded time: adding, modifying and deleting items, adding sections.
// Afterwards the file is checked as a whole: sound, no number twice, no item
// without its chapter or out of sight under a chapter with sub-chapters,
// every change a window showed as done is in the file, and every window's
// list equals the file. QV_SOAK_SECONDS sets the time (60 by default).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "../support/RunningHost.h"
#include "Harness.h"

using fixture::Library;
using host_window::HostWindow;
using host_window::RunningHost;

namespace {
const int kHosts = 3;
const int kQuotaNumber = 3003, kQuotaName = 3011, kQuotaUnit = 3014, kCalcUnit = 3015;

// The chapters a user may pick, by their labels; sections added during the
// run make some of them refuse new items, as they should.
const std::vector<std::vector<CString>> kChapters = {
    {"第1章", "第1节"}, {"第1章", "第2节"}, {"第2章"}, {"第3章", "第1节"}};

int SoakSeconds() {
    const char* text = getenv("QV_SOAK_SECONDS");
    int seconds = text ? atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

// What the windows showed as done, gathered from every user.
struct Ledger {
    std::mutex lock;
    std::set<std::string> added;    // numbers whose add the window showed as stored
    std::set<std::string> deleted;  // numbers whose delete the window showed as done
    int stored = 0, told = 0;
    std::map<std::string, int> messages;
};

// One user at one window.
class User {
public:
    User(int id, HostWindow& window, Ledger& ledger, unsigned seed)
        : m_id(id), m_window(window), m_remote(window.Robot()), m_ledger(ledger), m_random(seed) {}

    void Step() {
        PickChapter();
        try {
            switch (m_random() % 8) {
            case 0: case 1: case 2: m_action = "add"; return AddItem();
            case 3: case 4: m_action = "modify"; return ModifyItem();
            case 5: case 6: m_action = "delete"; return DeleteItem();
            default: m_action = "add a section"; return AddSection();
            }
        } catch (const robot::RobotTimeout& timeout) {
            std::string open;
            for (HWND window : m_remote.Windows("#32770"))
                if (::IsWindowVisible(window))
                    open += std::string(" [") + m_remote.Text(window).GetString() + (::IsWindowEnabled(window) ? "" : ", disabled") +
                            (::GetDlgItem(window, 0xFFFF) ? std::string(": ") + m_remote.ItemText(window, 0xFFFF).GetString() : "") + "]";
            throw robot::RobotTimeout(m_action + ", step " + std::to_string(m_steps) + ": " + timeout.what() + "; open:" + open);
        }
    }
    int Steps() const { return m_steps; }

private:
    HWND List() const { return m_window.List(); }

    void PickChapter() {
        ++m_steps;
        m_remote.SelectTreeItemAt(m_window.Tree(), kChapters[m_random() % kChapters.size()]);
    }

    // A unique number, or one of a few every user tries.
    std::string NewNumber() {
        if (m_random() % 3 == 0) return "共-" + std::to_string(m_random() % 12);
        return std::to_string(m_id) + "-" + std::to_string(++m_numbers);
    }

    int RowOf(const std::string& number) {
        int count = m_remote.ListCount(List());
        for (int row = 0; row < count; ++row)
            if (number == m_remote.ListText(List(), row, 0).GetString()) return row;
        return -1;
    }

    // Waits until the change shows or a message box opens; answers it.
    bool StoredOrTold(HWND dialog, const std::function<bool()>& shown, const char* caption = "定额编辑") {
        m_remote.WaitUntil([&] { return m_remote.OpenMessageBox() || ((!dialog || !::IsWindowVisible(dialog)) && shown()); },
                           "the change shown or a message", host_window::kCommandWaitMs);
        if (!m_remote.OpenMessageBox()) return true;
        robot::RemoteRobot::Message message = m_remote.Answer(IDOK);
        {
            std::lock_guard<std::mutex> hold(m_ledger.lock);
            ++m_ledger.told;
            ++m_ledger.messages[message.text.GetString()];
        }
        // A refusal that ends the command closes its dialog; any other opens
        // it again with what was typed: the user gives up.
        static const char* const kEnding[] = {"该章节已被其他程序删除或修改，请重新打开定额库。",
                                              "该定额已被其他程序删除或修改，请重新打开定额库。",
                                              "该章节下有下一级子章节,\n不能增加定额!"};
        bool ends = false;
        for (const char* text : kEnding) ends = ends || message.text == text;
        // A chapter name is asked once: every refusal of it ends the command.
        if (dialog && !ends && std::string(caption) != "编辑章节") {
            HWND again = nullptr;
            m_remote.WaitUntil([&] { return (again = FindDialog(caption)) != nullptr; }, "the dialog again",
                               host_window::kCommandWaitMs);
            m_remote.Click(again, IDCANCEL);
            m_remote.WaitGone(again);
        }
        return false;
    }

    void CountStored() {
        std::lock_guard<std::mutex> hold(m_ledger.lock);
        ++m_ledger.stored;
    }

    // A row chosen for a modify may have gone (another user deleted it and
    // this window showed that) before the click: 修改 then does nothing.
    HWND OpenEditor(int button) {
        m_remote.Click(m_window.Window(), button);
        bool needsRow = button == host_window::kModifyQuota;
        auto noRowChosen = [&] {
            return needsRow && m_remote.Send(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == -1;
        };
        m_remote.WaitUntil([&] { return m_remote.OpenMessageBox() || FindDialog("定额编辑") || noRowChosen(); },
                           "the quota dialog or a message", host_window::kCommandWaitMs);
        if (HWND editor = FindDialog("定额编辑")) return editor;
        if (!m_remote.OpenMessageBox()) return nullptr;
        StoredOrTold(nullptr, [] { return false; });  // e.g. the chapter has sub-chapters
        return nullptr;
    }
    HWND FindDialog(const char* caption) const {
        for (HWND open : m_remote.Windows("#32770"))
            if (::IsWindowVisible(open) && ::IsWindowEnabled(open) && m_remote.Text(open) == caption) return open;
        return nullptr;
    }

    void AddItem() {
        std::string number = NewNumber();
        HWND editor = OpenEditor(host_window::kAddQuota);
        if (!editor) return;
        m_remote.SetItemText(editor, kQuotaNumber, number.c_str());
        m_remote.SetItemText(editor, kQuotaName, ("加" + std::to_string(m_id)).c_str());
        m_remote.SetItemText(editor, kQuotaUnit, "m3");
        m_remote.SetItemText(editor, kCalcUnit, "m3");
        m_remote.Click(editor, IDOK);
        if (!StoredOrTold(editor, [&] { return RowOf(number) >= 0; })) return;
        CountStored();
        std::lock_guard<std::mutex> hold(m_ledger.lock);
        m_ledger.added.insert(number);
        m_ledger.deleted.erase(number);
    }

    bool SelectSomeRow(std::string& number) {
        int count = m_remote.ListCount(List());
        if (count == 0) return false;
        int row = static_cast<int>(m_random() % static_cast<unsigned>(count));
        m_remote.SelectListRows(List(), {row});
        number = m_remote.ListText(List(), row, 0).GetString();
        return true;
    }

    void ModifyItem() {
        std::string number;
        if (!SelectSomeRow(number)) return;
        HWND editor = OpenEditor(host_window::kModifyQuota);
        if (!editor) return;
        std::string before = m_remote.ItemText(editor, kQuotaName).GetString();
        std::string name = "改" + std::to_string(m_id) + "-" + std::to_string(m_steps);
        m_remote.SetItemText(editor, kQuotaName, name.c_str());
        m_remote.Click(editor, IDOK);
        // Stored, the row shows the new name, unless another user changed or
        // deleted it right after (the window shows that too): no longer the old one.
        int row = -1;
        if (StoredOrTold(editor, [&] { return (row = RowOf(number)) < 0 || before != m_remote.ListText(List(), row, 1).GetString(); }))
            CountStored();
    }

    void DeleteItem() {
        std::string number;
        if (!SelectSomeRow(number)) return;
        m_remote.Click(m_window.Window(), host_window::kDeleteQuota);
        // Another user may delete the row first: the window, showing that,
        // loses the selection with the row, and the delete asks nothing.
        m_remote.WaitUntil([&] { return m_remote.OpenMessageBox() || RowOf(number) < 0; }, "the question or the row gone",
                           host_window::kCommandWaitMs);
        if (!m_remote.OpenMessageBox()) return;
        m_remote.Answer(IDOK);  // 确认删除该定额
        if (!StoredOrTold(nullptr, [&] { return RowOf(number) < 0; })) return;
        CountStored();
        std::lock_guard<std::mutex> hold(m_ledger.lock);
        m_ledger.deleted.insert(number);
        m_ledger.added.erase(number);
    }

    void AddSection() {
        // Always under the one section 第3章/第1节: the other chapters stay
        // open to items, this one turns from taking items to refusing them.
        const std::vector<CString>& labels = kChapters.back();
        m_remote.SelectTreeItemAt(m_window.Tree(), labels);
        m_remote.Command(m_window.Window(), host_window::kAddSubChapter);
        HWND dialog = nullptr;
        m_remote.WaitUntil([&] { return m_remote.OpenMessageBox() || (dialog = FindDialog("编辑章节")) != nullptr; },
                           "the name dialog or a message", host_window::kCommandWaitMs);
        if (!dialog) {
            StoredOrTold(nullptr, [] { return false; });  // e.g. the section holds items
            return;
        }
        std::string name = "节" + std::to_string(m_id) + "-" + std::to_string(m_steps);
        m_window.ConfirmName(dialog, name.c_str());
        // By its name under the item: a reload of others' changes may take items the tree had opened away meanwhile.
        std::vector<CString> path = labels;
        path.push_back(name.c_str());
        if (StoredOrTold(dialog, [&] { return m_remote.FindTreeItem(m_window.Tree(), path) != nullptr; }, "编辑章节")) CountStored();
    }

    int m_id;
    HostWindow& m_window;
    robot::RemoteRobot& m_remote;
    Ledger& m_ledger;
    std::mt19937 m_random;
    int m_numbers = 0;
    int m_steps = 0;
    std::string m_action;
};

// A chapter row followed, in stored order, by a deeper coded row.
std::set<std::string> ChaptersWithSubChapters(const Library& library) {
    std::set<std::string> parents;
    std::vector<std::string> codes = library.ChapterCodes();
    auto level = [](const std::string& code) {
        if (code.size() >= 4 && code.compare(code.size() - 4, 4, ".0.0") == 0) return 1;
        if (code.size() >= 2 && code.compare(code.size() - 2, 2, ".0") == 0) return 2;
        return 3;
    };
    for (size_t i = 0; i + 1 < codes.size(); ++i)
        if (level(codes[i + 1]) > level(codes[i])) parents.insert(codes[i]);
    return parents;
}

// The rows of one chapter in the file, as "number|name" lines, sorted.
std::multiset<std::string> FileRows(const Library& library, const std::string& code) {
    std::multiset<std::string> rows;
    for (const fixture::StoredQuota& row : library.Quotas())
        if (code == row.code.GetString()) rows.insert(std::string(row.number) + "|" + row.name.GetString());
    return rows;
}
}  // namespace

TEST(Soak, SeveralHostsAtRandomLeaveASoundLibraryThatHoldsWhatTheyShowed) {
    Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1节"}, {"1.2.0", "第2节"}, {"2.0.0", "第2章"},
                     {"3.0.0", "第3章"}, {"3.1.0", "第1节"}},
                    {{"1-1", "原有", "m3", "3", "1.1.0"}, {"2-1", "原有", "m3", "3", "2.0.0"}});
    std::vector<std::unique_ptr<RunningHost>> hosts;
    for (int i = 0; i < kHosts; ++i) hosts.emplace_back(new RunningHost(library));
    Ledger ledger;
    unsigned seed = static_cast<unsigned>(::GetTickCount());
    std::vector<std::unique_ptr<User>> users;
    for (int i = 0; i < kHosts; ++i) users.emplace_back(new User(i + 1, hosts[static_cast<size_t>(i)]->Window(), ledger, seed + static_cast<unsigned>(i)));
    DWORD deadline = ::GetTickCount() + static_cast<DWORD>(SoakSeconds()) * 1000u;
    std::vector<std::string> failures(kHosts);
    std::vector<std::thread> threads;
    for (int i = 0; i < kHosts; ++i)
        threads.emplace_back([&, i] {
            try {
                while (static_cast<LONG>(deadline - ::GetTickCount()) > 0) users[static_cast<size_t>(i)]->Step();
            } catch (const std::exception& error) {
                failures[static_cast<size_t>(i)] = error.what();
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kHosts; ++i) EXPECT_EQ(failures[static_cast<size_t>(i)], "") << "user " << i + 1 << ", seed " << seed;

    // Every window's list shows the file's rows of its chapter once the user
    // turns to it, without a click.
    for (int i = 0; i < kHosts; ++i) {
        HostWindow& window = hosts[static_cast<size_t>(i)]->Window();
        robot::RemoteRobot& remote = window.Robot();

        HTREEITEM selected = remote.TreeNext(window.Tree(), nullptr, TVGN_CARET);
        std::string code;
        for (const std::vector<CString>& labels : kChapters)
            if (remote.FindTreeItem(window.Tree(), labels) == selected) {
                static const char* const kCodes[] = {"1.1.0", "1.2.0", "2.0.0", "3.1.0"};
                code = kCodes[&labels - &kChapters[0]];
            }
        if (code.empty() || ChaptersWithSubChapters(library).count(code)) continue;
        auto shown = [&] {
            std::multiset<std::string> rows;
            int count = remote.ListCount(window.List());
            for (int row = 0; row < count; ++row)
                rows.insert(std::string(remote.ListText(window.List(), row, 0)) + "|" + remote.ListText(window.List(), row, 1).GetString());
            return rows;
        };
        std::string error;
        try {
            remote.WaitUntil([&] {
                ::SetForegroundWindow(window.Window());
                return shown() == FileRows(library, code);
            }, "the list equal to the file", 5000);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "") << "window " << i + 1 << " on " << code;
    }
    for (auto& host : hosts) {
        try {
            host->Close();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }

    EXPECT_EQ(fixture::IntegrityOf(library.Path()), "ok");
    std::set<std::string> chapterCodes, numbers;
    for (const std::string& code : library.ChapterCodes()) EXPECT_TRUE(chapterCodes.insert(code).second) << "code twice: " << code;
    std::set<std::string> parents = ChaptersWithSubChapters(library);
    for (const fixture::StoredQuota& row : library.Quotas()) {
        EXPECT_TRUE(numbers.insert(row.number.GetString()).second) << "number twice: " << row.number.GetString();
        EXPECT_EQ(chapterCodes.count(row.code.GetString()), 1u) << row.number.GetString() << " has no chapter";
        EXPECT_EQ(parents.count(row.code.GetString()), 0u) << row.number.GetString() << " under a chapter with sub-chapters";
    }
    for (const std::string& number : ledger.added) EXPECT_EQ(numbers.count(number), 1u) << "shown as added, not stored: " << number;
    for (const std::string& number : ledger.deleted) EXPECT_EQ(numbers.count(number), 0u) << "shown as deleted, still stored: " << number;
    int steps = 0;
    for (const auto& user : users) steps += user->Steps();
    std::string messages;
    for (const auto& entry : ledger.messages) messages += "  " + std::to_string(entry.second) + " × " + entry.first + "\n";
    printf("soak: %d hosts, %d s, seed %u: %d steps, %d changes stored, %d refused with a message\n%s", kHosts,
           SoakSeconds(), seed, steps, ledger.stored, ledger.told, messages.c_str());
}
