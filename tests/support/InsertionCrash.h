#pragma once
// The crash experiment on the ordered chapter insertion: a library of 20,000
// chapter rows (400 chapters of 7 sections of 6 sub-sections, extra columns
// of several types, a few quota items), a host.exe that adds a section next to
// the first section (the insertion moves almost every row), and a kill of the
// host at a chosen delay after the name is confirmed. Each run works on a
// fresh copy of the library and then reads it as the next reader would: the
// file must pass PRAGMA integrity_check and hold exactly the old rows, or the
// old rows with the new one right behind the first chapter's last row.
#include <string>

#include "LibraryFixture.h"
#include "StoredTable.h"

namespace crash {

enum class Outcome { OldRows, NewRows, Damaged, RunFailed };
const char* OutcomeName(Outcome outcome);

struct RunResult {
    Outcome outcome = Outcome::RunFailed;
    bool journalLeft = false;  // a hot journal was there when the run ended
    double addMs = -1;         // uninterrupted runs: from confirming the name to the new tree item
    // After a kill that left a journal: the chapters and the first chapter's
    // sections a host opened on the file next shows, and those the file holds.
    int reopenedItems = -1;
    int fileItems = -1;
    size_t chapterRows = 0;    // the rows of [index] the file holds afterwards
    std::string detail;        // what was wrong: a damaged file, or a run that failed before its end
};

constexpr int kChapters = 400, kSections = 7, kSubSections = 6;
constexpr int kRows = kChapters * (1 + kSections * (1 + kSubSections));

class InsertionCrash {
public:
    InsertionCrash();
    InsertionCrash(const InsertionCrash&) = delete;
    InsertionCrash& operator=(const InsertionCrash&) = delete;

    // Empty when the library was written and read back.
    const std::string& SetupError() const { return m_setupError; }
    // Confirms the name, waits delayMs, and kills the host. When the kill
    // leaves a journal, a new host opens the file first, as a user would.
    RunResult KillAfter(int delayMs) const;
    // The same add left to finish; the window is then closed and the library
    // and its backup are checked.
    RunResult Uninterrupted() const;

private:
    RunResult RunOnCopy(int delayMs) const;
    RunResult Classify(const CString& path) const;

    fixture::Library m_master;
    fixture::StoredTable m_chapters;
    fixture::StoredTable m_quotas;
    std::string m_setupError;
};

}  // namespace crash
