// The tree as the window shows a library when it opens.
#include <gtest/gtest.h>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

TEST(ChapterTreeLoad, PlacesRowsByStoredOrderAndSortsNaturally) {
    Library library({{"1.0.0", "第一章"}, {"1.1.0", "10 节"}, {"1.1.1", "子目"}, {"1.2.0", "9 节"},
                     {"1.3.0", "9-1 节"}, {"2.0.0", "第二章"}, {"1.4.0", "放在第二章下"}});
    std::string outline;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        outline = Robot::TreeOutline(::GetDlgItem(window, ids::kTree));
        r.Close(window);
        r.WaitGone(window);
    });
    EXPECT_EQ(outcome.robotError, "");
    // GBK byte order puts 第二 (b5da b6fe) before 第一 (b5da d2bb).
    EXPECT_EQ(outline, "第二章\n  放在第二章下\n第一章\n  9 节\n  9-1 节\n  10 节\n    子目\n");
}
