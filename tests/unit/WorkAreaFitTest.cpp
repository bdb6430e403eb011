// Where the quota library window goes in its monitor's work area.
#include <gtest/gtest.h>

#include "../../entry/WorkAreaFit.h"

// Runs a table of window and work area rectangles through CWorkAreaFit::Fitted and compares all
// four edges. Each axis is handled on its own: a size larger than the work area is cut to it, then
// the window is shifted just far enough to lie inside.
TEST(WorkAreaFit, AWindowIsShrunkToTheWorkAreaAndMovedInAsLittleAsWillDo) {
    struct Case {
        const char* what;
        RECT window, work, fitted;
    };
    // In the third case the 700 by 500 window keeps its size: its right edge moves from 1200 to
    // 1024, so left becomes 500 - 176 = 324.
    const Case cases[] = {
        {"inside: unchanged", {100, 50, 800, 600}, {0, 0, 1024, 768}, {100, 50, 800, 600}},
        {"larger both ways: the whole work area", {0, 0, 1042, 795}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"past the right and bottom edges: moved back", {500, 400, 1200, 900}, {0, 0, 1024, 768}, {324, 268, 1024, 768}},
        {"past the left and top edges: moved in", {-30, -10, 670, 490}, {0, 0, 1024, 768}, {0, 0, 700, 500}},
        {"a work area beside a taskbar at the top", {0, 0, 1042, 795}, {0, 40, 1024, 768}, {0, 40, 1024, 768}},
        {"a second monitor to the left", {-1500, 100, -900, 500}, {-1280, 0, 0, 1024}, {-1280, 100, -680, 500}},
        {"only too wide: the height stays", {10, 10, 1100, 300}, {0, 0, 1024, 768}, {0, 10, 1024, 300}},
    };
    for (const Case& c : cases) {
        RECT got = CWorkAreaFit::Fitted(c.window, c.work);
        EXPECT_TRUE(EqualRect(&got, &c.fitted)) << c.what << ": got (" << got.left << "," << got.top << ")-(" << got.right << ","
                                                << got.bottom << ")";
    }
}
