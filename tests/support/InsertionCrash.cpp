/*
 * Finds out what is left of a large library when the host is killed while it stores a new section
 * near the front. The constructor builds a master library once and keeps both its tables as read.
 * Each run works on a copy: RunOnCopy confirms the name in a host's window, then kills the host
 * after a delay or lets it finish, and hands the file to Classify. Classify compares it with the
 * kept tables and accepts just two states, the old rows or the old rows plus the new one.
 */
#include "InsertionCrash.h"

#include <windows.h>

#include <vector>

#include "RunningHost.h"

namespace crash {
namespace {
const char kNewName[] = "新增的节";
// The add is asked for on 1.1.0, but the new section takes the number after the last one, 1.7.0,
// and is stored behind that section's rows.
const char kNewCode[] = "1.8.0";
// Chapter 1 holds rows 0..49; its last sub-section 1.7.6 is the reference
// row of a section added next to 1.1.0.
const size_t kReferenceRow = static_cast<size_t>(kSections * (1 + kSubSections));

fixture::Options LibraryOptions() {
    fixture::Options options;
    options.name = "崩溃库";
    options.folderHint = "qv-crash";
    // Extra columns with a text default, an integer and a real, so that a rewrite of the rows
    // which lost or changed such values would show.
    options.chapterExtra = ", note TEXT DEFAULT '无', weight INTEGER, ratio REAL";
    return options;
}

// Codes in stored order; names sort like the codes, so the tree shows the
// first chapter and its first section first.
void AddLargeChapterSet(fixture::Library& library) {
    std::vector<std::string> texts;
    texts.reserve(2 * kRows);
    CString code, name;
    auto add = [&] {
        texts.push_back(code.GetString());
        texts.push_back(name.GetString());
    };
    for (int n = 1; n <= kChapters; ++n) {
        code.Format("%d.0.0", n), name.Format("第%d章", n), add();
        for (int m = 1; m <= kSections; ++m) {
            code.Format("%d.%d.0", n, m), name.Format("第%d.%d节", n, m), add();
            for (int k = 1; k <= kSubSections; ++k) code.Format("%d.%d.%d", n, m, k), name.Format("第%d.%d.%d目", n, m, k), add();
        }
    }
    // Built only once texts is complete, since a growing vector could move its strings and leave
    // pointers from c_str dangling. Even entries are codes, odd ones names.
    std::vector<fixture::Chapter> chapters;
    chapters.reserve(kRows);
    for (size_t i = 0; i < texts.size(); i += 2) chapters.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    library.AddChapters(chapters);
    // Values and nulls are mixed on purpose: id 8 gets weight 56 and ratio 1.0, id 15 gets null
    // for both. A moved row can then be told from its neighbours by more than its code.
    library.Exec("UPDATE [index] SET note = '备注' || id, weight = CASE WHEN id % 3 = 0 THEN NULL ELSE id * 7 END,"
                 " ratio = CASE WHEN id % 5 = 0 THEN NULL ELSE id / 8.0 END");
    library.AddQuotas({{"1-1", "挖土方", "m3", "3", "1.1.1"}, {"2-1", "运土方", "m3", "3", "2.1.1"},
                       {"400-1", "回填", "100m3", "300", "400.7.6"}});
}

// Compares count rows from two starting points, which lets the caller step over the new row. The
// caller must make sure that both ranges exist; nothing is checked here.
bool SameRows(const std::vector<fixture::TableRow>& rows, size_t from, const std::vector<fixture::TableRow>& expected,
              size_t expectedFrom, size_t count, bool sameKeys) {
    for (size_t i = 0; i < count; ++i) {
        const fixture::TableRow& row = rows[from + i];
        const fixture::TableRow& want = expected[expectedFrom + i];
        if (row.values != want.values || (sameKeys && row.key != want.key)) return false;
    }
    return true;
}

// When one list is just the start of the other, the difference is at the shorter one's end. Values
// are shown only if the later list has a row there.
std::string FirstDifference(const std::vector<fixture::TableRow>& before, const std::vector<fixture::TableRow>& after) {
    size_t i = 0;
    while (i < before.size() && i < after.size() && before[i] == after[i]) ++i;
    std::string text = std::to_string(before.size()) + " rows before, " + std::to_string(after.size()) + " after; first difference at row " +
                       std::to_string(i);
    if (i < after.size()) {
        text += ": key " + std::to_string(after[i].key);
        for (const std::string& value : after[i].values) text += " " + value;
    }
    return text;
}
}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::OldRows: return "old rows";
    case Outcome::NewRows: return "old rows plus the new one";
    case Outcome::Damaged: return "damaged";
    default: return "run failed";
    }
}

InsertionCrash::InsertionCrash() : m_master(LibraryOptions()) {
    AddLargeChapterSet(m_master);
    m_chapters = fixture::ReadStoredTable(m_master.Path(), "index");
    m_quotas = fixture::ReadStoredTable(m_master.Path(), "ysdek");
    // Kept as text instead of thrown, so the object exists even when its setup failed.
    if (!m_chapters.error.empty() || !m_quotas.error.empty()) m_setupError = "cannot read the library: " + m_chapters.error + m_quotas.error;
    else if (m_chapters.rows.size() != static_cast<size_t>(kRows)) m_setupError = "the library holds " + std::to_string(m_chapters.rows.size()) + " rows";
}

// Starts from Damaged and changes that only when a full comparison holds, so every early return is
// a damage verdict with its reason in detail.
RunResult InsertionCrash::Classify(const CString& path) const {
    RunResult result;
    result.outcome = Outcome::Damaged;
    std::string integrity = fixture::IntegrityCheck(path);  // the first reader rolls a hot journal back
    if (integrity != "ok") {
        result.detail = "integrity_check: " + integrity;
        return result;
    }
    fixture::StoredTable chapters = fixture::ReadStoredTable(path, "index");
    fixture::StoredTable quotas = fixture::ReadStoredTable(path, "ysdek");
    if (!chapters.error.empty() || !quotas.error.empty()) {
        result.detail = "cannot read the tables: " + chapters.error + quotas.error;
        return result;
    }
    // The add touches the chapter table alone, so the items must be the same down to their keys.
    if (chapters.columns != m_chapters.columns || quotas.columns != m_quotas.columns || quotas.rows != m_quotas.rows) {
        result.detail = "the columns or the quota items changed";
        return result;
    }
    const std::vector<fixture::TableRow>& before = m_chapters.rows;
    const std::vector<fixture::TableRow>& after = chapters.rows;
    result.chapterRows = after.size();
    if (after == before) {
        result.outcome = Outcome::OldRows;
        return result;
    }
    // The rows up to the reference keep their keys; the new row follows with
    // a key above every old one, then the moved rows in their old order.
    std::vector<std::string> newValues = {fixture::TextValue(kNewCode), fixture::TextValue(kNewName), fixture::TextValue("无"), "null", "null"};
    // With the reference at row 49, rows 0 to 49 must be unchanged, the new row is row 50, and the
    // old rows from 50 on are compared with the new ones from 51 on. Those may have new keys, as
    // they were stored again behind the new row. The size is tested first because the other
    // conditions index by it.
    size_t moved = before.size() - kReferenceRow - 1;
    bool added = after.size() == before.size() + 1 && SameRows(after, 0, before, 0, kReferenceRow + 1, true) &&
                 after[kReferenceRow + 1].values == newValues && after[kReferenceRow + 1].key > before.back().key &&
                 SameRows(after, kReferenceRow + 2, before, kReferenceRow + 1, moved, false);
    if (added) {
        result.outcome = Outcome::NewRows;
        return result;
    }
    result.detail = FirstDifference(before, after);
    return result;
}

namespace {
double MsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Opens the name dialog of 增加章节 on the first section, checking that the
// tree shows the section the expected rows are built for.
HWND AskForSectionName(host_window::HostWindow& window) {
    std::vector<CString> first = window.Robot().TreeLabels(window.Tree(), window.ItemAt({0, 0}));
    // With another section in first place the add would strike elsewhere, and Classify would call
    // a sound result damaged.
    if (first.back() != "第1.1节") throw robot::RobotTimeout(std::string("the first section is shown as ") + first.back().GetString());
    return window.OpenChapterNameDialog(first, host_window::kAddChapter);
}

// Waits for the new section in the tree; the time it took since `confirmed`.
double WaitForSection(host_window::HostWindow& window, unsigned before, const LARGE_INTEGER& confirmed) {
    robot::RemoteRobot& robot = window.Robot();
    robot.WaitUntil([&] { return window.TreeCount() > before || robot.OpenMessageBox(); }, "the new section in the tree",
                    host_window::kCommandWaitMs);
    // Taken before the message box is looked for, so that this call does not count in the measured
    // time.
    double ms = MsSince(confirmed);
    if (HWND box = robot.OpenMessageBox())
        throw robot::RobotTimeout(std::string("the add showed: ") + robot.ItemText(box, 0xFFFF).GetString());
    return ms;
}
}  // namespace

namespace {
// The chapters, and the first chapter's sections, where the add struck.
bool IsShownRow(const std::string& code) {
    // 12.0.0 counts as a chapter and 1.3.0 as a section of the first one; 1.3.2 and 12.3.0 do not
    // count. 1.0.0 fits both tests but is counted once. The size test keeps the subtractions from
    // going below zero.
    const bool chapter = code.size() > 4 && code.compare(code.size() - 4, 4, ".0.0") == 0;
    const bool firstChaptersSection = code.size() > 4 && code.compare(0, 2, "1.") == 0 && code.compare(code.size() - 2, 2, ".0") == 0;
    return chapter || firstChaptersSection;
}

unsigned RowsShownIn(const fixture::Library& library) {
    unsigned rows = 0;
    for (const std::string& code : library.ChapterCodes()) rows += IsShownRow(code) ? 1u : 0u;
    return rows;
}

// How many of those a host opened on the library shows, the first chapter
// opened as a user would (the tree inserts the others' sections only when
// they open); it then closes.
unsigned RowsShownOnOpening(const fixture::Library& library) {
    host_window::RunningHost host(library);
    host_window::HostWindow& window = host.Window();
    robot::RemoteRobot& robot = window.Robot();
    std::vector<HTREEITEM> chapters = robot.TreeChildren(window.Tree(), nullptr);
    unsigned rows = static_cast<unsigned>(chapters.size());
    // Asking for the first chapter's children adds its sections to the chapters, the same rows
    // that RowsShownIn counts in the file.
    if (!chapters.empty()) rows += static_cast<unsigned>(robot.TreeChildren(window.Tree(), chapters.front()).size());
    host.Close();
    return rows;
}
}  // namespace

// Negative delays let the add finish and close the window.
RunResult InsertionCrash::RunOnCopy(int delayMs) const {
    RunResult failed;
    // A library of its own gives the run a separate path; CopyFileA with FALSE then overwrites its
    // file with the master's, which stays unchanged for the next run.
    fixture::Library run(LibraryOptions());
    if (!::CopyFileA(m_master.Path(), run.Path(), FALSE)) {
        failed.detail = "cannot copy the library";
        return failed;
    }
    double addMs = -1;
    try {
        host_window::RunningHost host(run);
        host_window::HostWindow& window = host.Window();
        HWND dialog = AskForSectionName(window);
        unsigned before = window.TreeCount();  // the chapter's sections are in the tree now
        window.ConfirmName(dialog, kNewName);
        LARGE_INTEGER confirmed;
        ::QueryPerformanceCounter(&confirmed);
        // Zero is a real delay: the host is killed straight after the name was confirmed.
        if (delayMs >= 0) {
            ::Sleep(static_cast<DWORD>(delayMs));  // the experiment's variable, not a wait for something
            if (!host.Process().Kill()) throw robot::RobotTimeout("the killed host did not end");
        } else {
            addMs = WaitForSection(window, before, confirmed);
            host.Close();
            if (host.Process().Printed("result") != "true")
                throw robot::RobotTimeout("the host printed: " + host.Process().Output());
        }
    } catch (const std::exception& error) {
        failed.detail = error.what();
        return failed;
    }
    // Must be asked before anything opens the file, since the first reader rolls the journal back
    // and the trace of the interrupted write would be gone.
    bool journalLeft = fixture::JournalLeft(run.Path());
    int reopenedItems = -1, fileItems = -1;
    if (journalLeft) {
        try {
            // The host opens the file first, so its own recovery is what gets tested; only then
            // are the rows counted in the file for comparison. Both stay -1 when no journal was
            // left.
            reopenedItems = static_cast<int>(RowsShownOnOpening(run));
            fileItems = static_cast<int>(RowsShownIn(run));
        } catch (const std::exception& error) {
            failed.detail = std::string("opening the file again: ") + error.what();
            return failed;
        }
    }
    RunResult result = Classify(run.Path());
    result.addMs = addMs;
    result.journalLeft = journalLeft;
    result.reopenedItems = reopenedItems;
    result.fileItems = fileItems;
    // A killed host had no chance to make a backup, so only an uninterrupted run is held to this.
    // A backup without the new row turns the whole result into Damaged.
    if (delayMs < 0 && result.outcome == Outcome::NewRows) {
        // A host that ended by itself has backed the library up.
        RunResult backup = Classify(run.BackupPath());
        if (backup.outcome != Outcome::NewRows) {
            result.outcome = Outcome::Damaged;
            result.detail = "the backup holds " + std::string(OutcomeName(backup.outcome)) + " " + backup.detail;
        }
    }
    return result;
}

// Negative values are raised to 0, because RunOnCopy would take them as a run without a kill.
RunResult InsertionCrash::KillAfter(int delayMs) const { return RunOnCopy(delayMs < 0 ? 0 : delayMs); }

RunResult InsertionCrash::Uninterrupted() const { return RunOnCopy(-1); }

}  // namespace crash
