#pragma once
// The quota library window of a host.exe, driven from the test process: what
// a user does with it, as steps for tests with a second program on a library.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "HostProcess.h"
#include "RemoteRobot.h"

namespace host_window {

// Control and command ids of the window, as a user finds them.
constexpr int kTree = 3000, kList = 3001;
constexpr int kAddQuota = 3015, kCopyQuota = 3017, kDeleteQuota = 3018, kModifyQuota = 3019;
constexpr int kAddChapter = 3023, kAddSubChapter = 3025, kRenameChapter = 3024, kDeleteChapter = 3011;
constexpr int kNameEdit = 3003;  // the chapter name dialogs
constexpr int kCommandWaitMs = 20000;  // a change that rewrites a large library

class HostWindow {
public:
    // Waits for the quota library window of the host.
    explicit HostWindow(const host_process::HostProcess& host, int timeoutMs = 15000);

    robot::RemoteRobot& Robot() { return m_robot; }
    HWND Window() const { return m_window; }
    HWND Tree() const { return ::GetDlgItem(m_window, kTree); }
    HWND List() const { return ::GetDlgItem(m_window, kList); }

    // The tree item at these positions among its siblings from the top level:
    // {0, 1} is the second child of the first top-level item. Throws when absent.
    HTREEITEM ItemAt(const std::vector<int>& positions) const;
    unsigned TreeCount() const { return m_robot.TreeCount(Tree()); }
    unsigned TreeCountAll() const { return m_robot.TreeCountAll(Tree()); }

    // Selects the item reached by these labels from the top level and
    // chooses a tree command (as its context menu does); returns the
    // chapter name dialog that opens.
    HWND OpenChapterNameDialog(const std::vector<CString>& labels, int command) const;
    // Types the name and presses 确定; does not wait for anything.
    void ConfirmName(HWND dialog, const char* name) const;
    // The whole add: opens the dialog, confirms the name, and waits until the
    // tree shows the new item by its name where the command puts it (under
    // the item for 增加子章节, beside it for 增加章节).
    void AddChapter(const std::vector<CString>& labels, int command, const char* name) const;
    // Where the command on the item at `labels` puts a chapter named `name`.
    static std::vector<CString> NewItemLabels(std::vector<CString> labels, int command, const char* name);

    // Closes the window with its close box and waits for the host to end.
    // Throws, naming any message box still open, when it does not.
    void CloseAndWait(const host_process::HostProcess& host, int timeoutMs = host_process::kExitWaitMs) const;

private:
    robot::RemoteRobot m_robot;
    HWND m_window;
};

}  // namespace host_window
