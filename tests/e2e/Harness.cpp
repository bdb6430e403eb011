#include "Harness.h"

CreatOutcome RunCreat(const CString& name, const CString& dir, const std::function<void(robot::Robot&)>& script, CWnd* parent) {
    CreatOutcome outcome;
    CString callName(name);
    CString reserved;
    outcome.dir = dir;
    outcome.robotError = robot::RunWithRobot(
        [&] { outcome.result = CreatTool::Creat(callName, reserved, outcome.dir, parent); }, script);
    return outcome;
}

CreatOutcome RunCreat(const fixture::Library& library, const std::function<void(robot::Robot&)>& script, CWnd* parent) {
    return RunCreat(library.Name(), library.BaseDir(), script, parent);
}

namespace geometry {
const int kLaidOutIds[9] = {ids::kTree, ids::kChapterGroup, ids::kList, ids::kQuotaGroup, ids::kAdd,
                            ids::kGrip, ids::kCopy, ids::kDelete, ids::kModify};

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
      m_wnd(m_hWnd) {}

HostFrame::~HostFrame() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}
