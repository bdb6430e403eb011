// A host killed in the middle of the ordered chapter insertion on a large
// library, at a few fixed delays after the name is confirmed: the next reader
// finds a sound file holding exactly the old rows, or the old rows with the
// new section right behind its reference row, every column intact.
#include <gtest/gtest.h>

#include <cstdio>

#include "../support/InsertionCrash.h"

using crash::InsertionCrash;
using crash::Outcome;
using crash::RunResult;

TEST(Crash, HostKilledDuringOrderedInsertionLeavesOldOrNewRows) {
    InsertionCrash experiment;
    ASSERT_EQ(experiment.SetupError(), "");
    // Left to finish, the add stores the new set: the runs below can tell the two sets apart.
    RunResult finished = experiment.Uninterrupted();
    ASSERT_EQ(finished.outcome, Outcome::NewRows) << finished.detail;
    printf("uninterrupted add of a section next to the first one (%d rows): %.0f ms from confirming to the tree\n",
           crash::kRows, finished.addMs);

    // The add takes some 70 ms here: most delays fall inside it, the last ones after it.
    const int delaysMs[] = {0, 10, 20, 30, 40, 50, 60, 80, 120, 200};
    for (int delay : delaysMs) {
        RunResult run = experiment.KillAfter(delay);
        printf("killed %d ms after confirming: %s%s\n", delay, crash::OutcomeName(run.outcome),
               run.journalLeft ? " (a hot journal was left; a new window opened on it)" : "");
        EXPECT_TRUE(run.outcome == Outcome::OldRows || run.outcome == Outcome::NewRows)
            << "killed " << delay << " ms after confirming: " << crash::OutcomeName(run.outcome) << ": " << run.detail;
        // The window opened on a file the kill left with a journal shows the rows the file then holds.
        if (run.journalLeft) {
            EXPECT_EQ(run.reopenedItems, run.fileItems) << "killed " << delay << " ms after confirming";
        }
    }
}
