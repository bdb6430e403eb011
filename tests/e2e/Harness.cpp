/*
 * Calls the DLL's Creat as a host would while a robot script works the windows it opens. RunCreat
 * builds the three host strings, runs call and script together, checks the strings, then destroys
 * them and compares buffer counts with those taken before; the overload for a library only
 * supplies name and folder. Beside it stand helpers that measure and resize windows, and a plain
 * window to act as the parent.
 */
#include "Harness.h"

#include <gtest/gtest.h>

// Loaded at the first call and kept until the process ends, so all tests share one loaded module.
const CreatExport& TheModule() {
    static const CreatExport module("Quarnvale.dll");
    return module;
}

namespace {
void ExpectSound(const char* what, const HostStringObject& string) {
    const char* problem = string.Problem();
    // The message is streamed only on failure, when problem is not null.
    EXPECT_EQ(problem, nullptr) << "the host's " << what << " after Creat: " << problem;
}
}  // namespace

CreatOutcome RunCreat(const CString& name, const CString& dir, const std::function<void(robot::Robot&)>& script,
                      QvHostWindow* parent) {
    CreatOutcome outcome;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which this function
    // cannot do.
    EXPECT_TRUE(TheModule().Found()) << "Quarnvale.dll or its export " << QV_CREAT_EXPORT;
    QvHostStringCounts before = QvHostStringCountsNow();
    {
        HostStringObject hostName(name.GetString(), name.GetLength());
        HostStringObject hostReserved("");
        HostStringObject hostDir(dir.GetString(), dir.GetLength());
        outcome.robotError = robot::RunWithRobot(
            [&] { outcome.result = TheModule().Call(hostName.Get(), hostReserved.Get(), hostDir.Get(), parent); },
            script);
        ExpectSound("name", hostName);
        ExpectSound("reserved", hostReserved);
        ExpectSound("dir", hostDir);
        EXPECT_STREQ(hostName.Text(), name) << "the host's name changed";
        // Copied while hostDir still lives; the strings must be gone before the counts below, or
        // their buffers would count as left behind.
        outcome.dir = CString(hostDir.Text(), hostDir.Length());
    }
    QvHostStringCounts after = QvHostStringCountsNow();
    EXPECT_EQ(after.badFrees, before.badFrees) << "a host string buffer was freed twice or was not the host's";
    EXPECT_EQ(after.live, before.live) << "host string buffers left behind";
    return outcome;
}

CreatOutcome RunCreat(const fixture::Library& library, const std::function<void(robot::Robot&)>& script,
                      QvHostWindow* parent) {
    return RunCreat(library.Name(), library.BaseDir(), script, parent);
}

namespace geometry {
const int kLaidOutIds[12] = {ids::kTree, ids::kChapterGroup, ids::kList,     ids::kQuotaGroup, ids::kAdd,     ids::kGrip,
                             ids::kCopy, ids::kDelete,       ids::kModify,   ids::kFindText,   ids::kFindStatus, ids::kReadOnly};

// The two points mapped are the rectangle's corners, taken from screen to the dialog's client
// coordinates.
RECT ControlRect(HWND dialog, int id) {
    RECT rect = {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT rect = {};
    ::GetClientRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

SIZE OuterSize(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void ResizeOuter(HWND window, int width, int height) {
    ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace geometry

HostFrame::HostFrame()
    : m_hWnd(::CreateWindowExA(0, "STATIC", "Quarnvale test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                               nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr)),
      m_object(m_hWnd) {}

// DestroyWindow works only on the thread that created the window, so a frame must end where it was
// made.
HostFrame::~HostFrame() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}
