// How the quota library window follows a change of its size: the tree and
// the list stretch, the buttons and the size grip move, the find field
// stretches with the width and its label keeps to the right edge, the window never
// gets smaller than its minimum, and minimising or maximising keeps it all
// in place. The robot sizes the real window and measures its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

namespace {
using Layout = std::map<int, RECT>;

// A snapshot by control id. The tests take one before and one after a change of size and hand both
// to Misplaced.
Layout Measure(HWND window) {
    Layout layout;
    for (int id : geometry::kLaidOutIds) layout[id] = geometry::ControlRect(window, id);
    return layout;
}

// Gives position and size, not the four edges: left 10, top 20, right 110, bottom 50 reads (10,20
// 100x30).
std::string Describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top << ")";
    return out.str();
}

// Where a control must be after the client area grew by (dx, dy).
RECT Shifted(int id, RECT r, int dx, int dy) {
    // For (120, 80) the tree keeps its width and gets 80 lower at the bottom, the list grows by
    // 120 and 80, the find field only widens by 120, and a button keeps its size and moves by
    // both.
    switch (id) {
    case ids::kTree:
    case ids::kChapterGroup:
        r.bottom += dy;
        break;
    case ids::kList:
    case ids::kQuotaGroup:
        r.right += dx;
        r.bottom += dy;
        break;
    case ids::kFindText:
        r.right += dx;
        break;
    case ids::kFindStatus:
    case ids::kReadOnly:
        OffsetRect(&r, dx, 0);
        break;
    default:  // the four buttons and the size grip
        OffsetRect(&r, dx, dy);
        break;
    }
    // No control gets narrower or lower than one pixel.
    r.right = std::max(r.right, r.left + 1);
    // A list 30 high in a window that loses 40 would end 10 above its own top; it is expected to
    // be 1 high instead.
    r.bottom = std::max(r.bottom, r.top + 1);
    return r;
}

// Compares every control with where (dx, dy) must have put it; one line per misplaced control.
std::string Misplaced(const Layout& before, const Layout& after, int dx, int dy) {
    // An empty result means every control is in place, so the tests compare with "" and a failure
    // prints the controls that are off.
    std::string out;
    for (int id : geometry::kLaidOutIds) {
        RECT want = Shifted(id, before.at(id), dx, dy);
        RECT got = after.at(id);
        if (!EqualRect(&want, &got)) out += std::to_string(id) + ": want " + Describe(want) + " got " + Describe(got) + "\n";
    }
    return out;
}

// IsWindowVisible also looks at the parent windows, so the answer says something about the grip
// only while the main window itself is shown.
bool GripVisible(HWND window) { return ::IsWindowVisible(::GetDlgItem(window, ids::kGrip)) != FALSE; }
}  // namespace

TEST(WindowLayout, ResizingStretchesTheTreeAndListAndMovesTheButtons) {
    struct Step {
        int dx, dy;
    };
    // The steps add up, each starting from the size the one before left. The running totals are
    // 120, 60, 105, 105, 75, 275 across and 80, 40, 15, 45, 45, 195 down, so the window stays
    // larger than it started while it both grows and shrinks.
    const Step steps[] = {{120, 80}, {-60, -40}, {45, -25}, {0, 30}, {-30, 0}, {200, 150}};
    // Filled in while the robot drives the window, and checked only after the run has ended
    // without a robot error.
    struct Seen {
        int dx, dy;
        SIZE clientChange;
        std::string misplaced;
    };
    std::vector<Seen> seen;
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        for (const Step& step : steps) {
            // Measured anew for each step, so a misplacement is reported at the step that caused
            // it and not carried into the next ones.
            Layout before = Measure(window);
            SIZE client = geometry::ClientSize(window);
            SIZE outer = geometry::OuterSize(window);
            // The outer size is what is set, while the layout follows the client area. The frame
            // stays the same, so both must change by the same amount, which clientChange records.
            geometry::ResizeOuter(window, outer.cx + step.dx, outer.cy + step.dy);
            SIZE now = geometry::ClientSize(window);
            seen.push_back({step.dx, step.dy, SIZE{now.cx - client.cx, now.cy - client.cy},
                            Misplaced(before, Measure(window), step.dx, step.dy)});
        }
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    // Makes sure that every step was really taken; a shorter list would otherwise pass with fewer
    // checks.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (const Seen& s : seen) {
        SCOPED_TRACE("resize by " + std::to_string(s.dx) + ", " + std::to_string(s.dy));
        EXPECT_EQ(s.clientChange.cx, s.dx);
        EXPECT_EQ(s.clientChange.cy, s.dy);
        EXPECT_EQ(s.misplaced, "");
    }
}

TEST(WindowLayout, ControlsStartWhereTheTemplatePutsThem) {
    // Positions in dialog units; the first size message must not move anything.
    struct Placed {
        int id, x, y, cx, cy;
    };
    const Placed placed[] = {{ids::kTree, 10, 31, 117, 258},     {ids::kList, 142, 33, 300, 244},
                             {ids::kQuotaGroup, 137, 21, 316, 280}, {ids::kAdd, 164, 283, 41, 14},
                             {ids::kCopy, 307, 283, 41, 14},      {ids::kDelete, 235, 283, 41, 14},
                             {ids::kModify, 379, 283, 41, 14},    {ids::kChapterGroup, 5, 21, 127, 280},
                             {ids::kFindText, 27, 3, 180, 13},    {ids::kFindStatus, 213, 2, 210, 18},
                             {ids::kReadOnly, 428, 6, 25, 8}};
    std::string misplaced;
    SIZE client = {}, wantClient = {};
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        for (const Placed& p : placed) {
            // The dialog manager converts position and size separately.
            RECT origin = {p.x, p.y, 0, 0}, size = {0, 0, p.cx, p.cy};
            ::MapDialogRect(window, &origin);
            ::MapDialogRect(window, &size);
            // Adding the converted size to the converted origin matters for rounding. If 4 units
            // were 7 pixels, x 10 gives 18 and width 117 gives 205, so the right edge is 223;
            // converting the edge 127 directly would give 222.
            RECT want = {origin.left, origin.top, origin.left + size.right, origin.top + size.bottom};
            RECT got = geometry::ControlRect(window, p.id);
            if (!EqualRect(&want, &got))
                misplaced += std::to_string(p.id) + ": want " + Describe(want) + " got " + Describe(got) + "\n";
        }
        // The client area of the template, also in dialog units.
        RECT size = {0, 0, 460, 313};
        ::MapDialogRect(window, &size);
        wantClient = SIZE{size.right, size.bottom};
        client = geometry::ClientSize(window);
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_EQ(misplaced, "");
    EXPECT_EQ(client.cx, wantClient.cx);
    EXPECT_EQ(client.cy, wantClient.cy);
}

TEST(WindowLayout, TooSmallASizeSnapsBackToTheMinimum) {
    SIZE outer = {}, limit = {};
    std::string misplaced;
    bool gripShown = false;
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        Layout before = Measure(window);
        SIZE client = geometry::ClientSize(window);
        RECT group = geometry::ControlRect(window, ids::kChapterGroup);
        RECT button = geometry::ControlRect(window, ids::kAdd);
        // The smallest outer size follows from two controls: the width of the chapter group plus
        // 100 and the height of a button plus 200. Neither measure changes when the window is
        // resized, so they can be read beforehand.
        limit = SIZE{group.right - group.left + 100, button.bottom - button.top + 200};
        // Below the limit both ways, since that is at least 100 wide and 200 high whatever the
        // font.
        geometry::ResizeOuter(window, 40, 40);
        outer = geometry::OuterSize(window);
        // The controls sit where the follow-up size message puts them.
        SIZE now = geometry::ClientSize(window);
        // The shift comes from the client size really reached, not from the 40 by 40 asked for. It
        // is negative here, so the one-pixel floor in Shifted can come into play.
        misplaced = Misplaced(before, Measure(window), now.cx - client.cx, now.cy - client.cy);
        gripShown = GripVisible(window);
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_EQ(outer.cx, limit.cx);
    EXPECT_EQ(outer.cy, limit.cy);
    EXPECT_EQ(misplaced, "");
    EXPECT_TRUE(gripShown);
}

// A minimised window has no useful client area. If the controls were laid out for it, they would
// come back displaced or squeezed, so the layout is compared with a shift of zero.
TEST(WindowLayout, MinimiseThenRestoreKeepsTheLayout) {
    std::string misplaced;
    bool gripShown = false;
    SIZE restored = {}, original = {};
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        // Away from the template size first, so that a stray layout shows.
        SIZE outer = geometry::OuterSize(window);
        geometry::ResizeOuter(window, outer.cx + 70, outer.cy + 40);
        Layout before = Measure(window);
        original = geometry::ClientSize(window);
        ::ShowWindow(window, SW_MINIMIZE);
        r.WaitUntil([&] { return ::IsIconic(window) != FALSE; }, "the window to minimise");
        ::ShowWindow(window, SW_RESTORE);
        r.WaitUntil([&] { return !::IsIconic(window); }, "the window to restore");
        restored = geometry::ClientSize(window);
        misplaced = Misplaced(before, Measure(window), 0, 0);
        gripShown = GripVisible(window);
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_EQ(restored.cx, original.cx);
    EXPECT_EQ(restored.cy, original.cy);
    EXPECT_EQ(misplaced, "");
    EXPECT_TRUE(gripShown);
}

TEST(WindowLayout, MaximiseHidesTheSizeGripAndRestoreShowsIt) {
    std::string misplacedMaximised, misplacedRestored;
    // Both start as the opposite of what is expected, so a value that was never measured cannot
    // pass.
    bool gripWhileMaximised = true, gripAfterRestore = false;
    SIZE grown = {};
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        Layout before = Measure(window);
        SIZE client = geometry::ClientSize(window);
        ::ShowWindow(window, SW_MAXIMIZE);
        r.WaitUntil([&] { return ::IsZoomed(window) != FALSE; }, "the window to maximise");
        SIZE maximised = geometry::ClientSize(window);
        // How far the window grows depends on the screen, so the shift is measured and not written
        // down as a number.
        grown = SIZE{maximised.cx - client.cx, maximised.cy - client.cy};
        misplacedMaximised = Misplaced(before, Measure(window), grown.cx, grown.cy);
        gripWhileMaximised = GripVisible(window);
        ::ShowWindow(window, SW_RESTORE);
        r.WaitUntil([&] { return !::IsZoomed(window); }, "the window to restore");
        SIZE restored = geometry::ClientSize(window);
        // Compared with the layout from before maximising, so an error made on the way up and not
        // undone on the way back shows here.
        misplacedRestored = Misplaced(before, Measure(window), restored.cx - client.cx, restored.cy - client.cy);
        gripAfterRestore = GripVisible(window);
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    // The window must really have grown; with no change of size the comparison of the layout would
    // say nothing about stretching.
    EXPECT_GT(grown.cx, 0);
    EXPECT_GT(grown.cy, 0);
    EXPECT_EQ(misplacedMaximised, "");
    EXPECT_FALSE(gripWhileMaximised);
    EXPECT_EQ(misplacedRestored, "");
    EXPECT_TRUE(gripAfterRestore);
}

// The window goes from minimised to maximised without being restored between. The controls must
// move by the difference to the last normal size: from a client width of 700 to 1900 that is 1200,
// whereas counting from an empty minimised window would give 1900.
TEST(WindowLayout, MinimiseThenMaximiseLaysOutFromTheSizeBeforeMinimising) {
    std::string misplaced;
    bool gripShown = true;
    SIZE grown = {};
    Library library;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        HWND window = r.MainWindow();
        SIZE outer = geometry::OuterSize(window);
        // Moves away from the template size, so that a layout reckoned from the template and not
        // from the last size would be off by 50 and 30.
        geometry::ResizeOuter(window, outer.cx - 50, outer.cy - 30);
        Layout before = Measure(window);
        SIZE client = geometry::ClientSize(window);
        ::ShowWindow(window, SW_MINIMIZE);
        r.WaitUntil([&] { return ::IsIconic(window) != FALSE; }, "the window to minimise");
        ::ShowWindow(window, SW_MAXIMIZE);
        r.WaitUntil([&] { return ::IsZoomed(window) != FALSE; }, "the window to maximise");
        SIZE maximised = geometry::ClientSize(window);
        grown = SIZE{maximised.cx - client.cx, maximised.cy - client.cy};
        misplaced = Misplaced(before, Measure(window), grown.cx, grown.cy);
        gripShown = GripVisible(window);
        r.Close(window);
        r.WaitGone(window);
    });
    ASSERT_EQ(outcome.robotError, "");
    EXPECT_GT(grown.cx, 0);
    EXPECT_EQ(misplaced, "");
    EXPECT_FALSE(gripShown);
}
