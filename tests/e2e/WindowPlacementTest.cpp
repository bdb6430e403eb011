// Where the quota library window opens: never larger than the work area of
// its monitor, and inside it. At 144 dots per inch the window's template
// (460 x 313 dialog units of 8-point text) is larger than Wine's 1024 x 768
// screen; a host.exe started while the prefix says 144 dpi opens it so, and
// the test measures it from outside. The setting is the user's LogPixels,
// read by each Wine process as it starts; these tests run alone (RUN_SERIAL),
// and the setting goes back as soon as the host's window is up.
#include <gtest/gtest.h>

#include <sstream>

#include "../support/RunningHost.h"
#include "Harness.h"

using fixture::Library;

namespace {
// The user's screen resolution for processes started while the object lives.
class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi) {
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &m_key, nullptr) != ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        DWORD size = sizeof m_previous, type = 0;
        m_hadValue = ::RegQueryValueExW(m_key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(&m_previous), &size) == ERROR_SUCCESS &&
                     type == REG_DWORD;
        m_set = ::RegSetValueExW(m_key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) == ERROR_SUCCESS;
    }
    ~ScopedLogPixels() {
        Restore();
        if (m_key) ::RegCloseKey(m_key);
    }
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

    bool Set() const { return m_set; }
    void Restore() {
        if (!m_set) return;
        if (m_hadValue) ::RegSetValueExW(m_key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_previous), sizeof m_previous);
        else ::RegDeleteValueW(m_key, kValue);
        m_set = false;
    }

private:
    static constexpr const wchar_t* kValue = L"LogPixels";
    HKEY m_key = nullptr;
    DWORD m_previous = 0;
    bool m_hadValue = false;
    bool m_set = false;
};

std::string Describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}
}  // namespace

TEST(WindowPlacement, AtHighDpiTheWindowIsShrunkIntoTheWorkAreaWithItsControlsLaidOut) {
    Library library({{"1.0.0", "第一章"}});
    ScopedLogPixels dpi(144);
    ASSERT_TRUE(dpi.Set());
    std::string error;
    RECT outer = {}, work = {}, client = {};
    std::map<int, RECT> controls;
    try {
        host_window::RunningHost host(library);
        dpi.Restore();  // the host has read it; later programs see the prefix as it was
        HWND window = host.Window().Window();
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
        work = monitor.rcWork;
        ::GetWindowRect(window, &outer);
        ::GetClientRect(window, &client);
        for (int id : geometry::kLaidOutIds) controls[id] = geometry::ControlRect(window, id);
        host.Close();
    } catch (const std::exception& e) {
        error = e.what();
    }
    ASSERT_EQ(error, "");
    EXPECT_TRUE(Inside(outer, work)) << "window " << Describe(outer) << ", work area " << Describe(work);
    // The template is wider and taller than the screen at this resolution: the
    // window takes the whole work area.
    EXPECT_EQ(outer.right - outer.left, work.right - work.left);
    EXPECT_EQ(outer.bottom - outer.top, work.bottom - work.top);
    for (const auto& control : controls)
        EXPECT_TRUE(Inside(control.second, client)) << "control " << control.first << " at " << Describe(control.second)
                                                    << ", client " << Describe(client);
    // The layout followed the new size: the size grip sits in the corner, the
    // buttons in one row under the list and inside the 定额 box.
    EXPECT_EQ(controls[ids::kGrip].right, client.right);
    EXPECT_EQ(controls[ids::kGrip].bottom, client.bottom);
    for (int button : {ids::kAdd, ids::kCopy, ids::kDelete, ids::kModify}) {
        SCOPED_TRACE(button);
        EXPECT_EQ(controls[button].top, controls[ids::kAdd].top);
        EXPECT_GT(controls[button].top, controls[ids::kList].bottom);
        EXPECT_LT(controls[button].bottom, controls[ids::kQuotaGroup].bottom);
        EXPECT_LT(controls[button].right, controls[ids::kQuotaGroup].right);
    }
}
