#pragma once
// Drives the module's real windows from a second thread, as a user would:
// the host's call of CreatTool::Creat runs on the test's main thread, the
// script on a robot thread. Every wait is bounded; a wait that runs out
// throws RobotTimeout, which ends the script, and the robot then closes
// whatever is still open so that Creat returns and the test fails instead of
// hanging.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../framework/CString.h"

namespace robot {

struct RobotTimeout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kWaitMs = 5000;

class Robot {
public:
    // `callReturned`, when given, turns true once the call the robot drives
    // windows for (Creat) has returned.
    explicit Robot(DWORD uiThread, const std::atomic<bool>* callReturned = nullptr)
        : m_uiThread(uiThread), m_callReturned(callReturned) {}

    // Top-level windows of the UI thread. className may be null (any class).
    std::vector<HWND> Windows(const char* className = nullptr) const;
    // Waits until a visible, enabled top-level window with this caption exists.
    HWND WaitWindow(const char* caption, const char* className = "#32770", int timeoutMs = kWaitMs) const;
    // The quota library window.
    HWND MainWindow(int timeoutMs = kWaitMs) const { return WaitWindow("定额库", "#32770", timeoutMs); }
    // Waits for a message box (a dialog with the static 0xFFFF) and returns it.
    HWND WaitMessageBox(int timeoutMs = kWaitMs) const;
    // Waits until the window is gone.
    void WaitGone(HWND window, int timeoutMs = kWaitMs) const;
    // Waits until the predicate holds (polled).
    void WaitUntil(const std::function<bool()>& condition, const char* what, int timeoutMs = kWaitMs) const;
    // True when, once the UI thread has handled everything posted to it so
    // far, no dialog but `except` (and no popup menu) shows. With no `except`
    // (no window is left to act on): true once the call has returned without
    // a dialog shown, false as soon as one shows while it runs.
    bool NoOtherDialog(HWND except) const;
    // Returns once the UI thread has handled everything posted to it before
    // (or the handler has opened a modal loop of its own): a message posted
    // behind them to a list view sets a value that is then read back.
    void Sync() const;
    // Whether the call has returned (false when the robot was not told of it).
    bool CallReturned() const { return m_callReturned && *m_callReturned; }

    // Actions that may open a modal loop are posted.
    void Click(HWND dialog, int id) const;
    void PressKey(HWND target, UINT vk) const;
    // The key pressed while modifiers are held (VK_CONTROL, VK_SHIFT): the UI
    // thread's own keyboard state has them down while it takes the key, and
    // up again afterwards. Waits until the key has been handled.
    void PressKeyWith(HWND target, UINT vk, std::initializer_list<UINT> held) const;
    // The control that has the focus on the UI thread.
    HWND Focused() const;
    void Close(HWND window) const { ::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }
    void SetText(HWND control, const char* text) const { ::SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    void SetItemText(HWND dialog, int id, const char* text) const { SetText(::GetDlgItem(dialog, id), text); }
    CString ItemText(HWND dialog, int id) const { return Text(::GetDlgItem(dialog, id)); }
    static CString Text(HWND window);

    // Message boxes: text, caption, and the answer.
    static CString MessageText(HWND box) { return Text(::GetDlgItem(box, 0xFFFF)); }
    static CString Caption(HWND box) { return Text(box); }
    // Reads the message box that must appear, answers it, waits for it to go.
    struct Message {
        CString text;
        CString caption;
        UINT icon;  // MB_ICONSTOP, MB_ICONQUESTION, ... or 0, judged from the icon control
        bool hasCancel;
    };
    Message Answer(int button = IDOK, int timeoutMs = kWaitMs) const;

    // Tree view.
    static HTREEITEM Root(HWND tree) { return TreeNext(tree, nullptr, TVGN_ROOT); }
    // TVGN_CHILD loads the children of an item not yet opened (LoadTreeChildren).
    static HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code);
    static void LoadTreeChildren(HWND tree, HTREEITEM item);
    static CString TreeText(HWND tree, HTREEITEM item);
    static LPARAM TreeData(HWND tree, HTREEITEM item);
    // The item reached by labels from the top level, e.g. {"第一章", "第一节"}; null when absent.
    static HTREEITEM FindTreeItem(HWND tree, const std::vector<CString>& labels);
    // The tree as text: one line per item, indented by two spaces per level.
    static std::string TreeOutline(HWND tree, bool expandAll = false);
    void SelectTreeItem(HWND tree, HTREEITEM item) const;
    // Right-click on the item's label (or at a client point of the tree).
    void RightClick(HWND tree, HTREEITEM item) const;
    void RightClickAt(HWND tree, POINT client) const;

    // Popup menus.
    HWND WaitPopupMenu(int timeoutMs = kWaitMs) const;
    bool PopupMenuOpen() const;
    static HMENU MenuOf(HWND popup);
    static bool IsGrayed(HMENU menu, UINT command);
    // Chooses the item at this position (separators count as positions).
    void ChooseMenuItem(HWND popup, int position) const;
    void DismissMenu(HWND popup) const;
    // Right-clicks the item and chooses a menu command, by its position.
    void ChooseTreeCommand(HWND tree, HTREEITEM item, int position) const;

    // List view.
    static int ListCount(HWND list);
    static CString ListText(HWND list, int row, int column);
    static std::vector<std::vector<CString>> ListRows(HWND list);
    void SelectListRows(HWND list, const std::vector<int>& rows) const;
    static int FocusedListRow(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }
    // True when the whole row lies inside the list's client area, below the header.
    static bool ListRowInView(HWND list, int row);
    // A click on the column's header item (button down and up at its middle).
    void ClickListHeader(HWND list, int column) const;
    // A double-click at a client point of the list, or on the row's first cell.
    void DoubleClickListAt(HWND list, POINT client) const;
    void DoubleClickListRow(HWND list, int row) const;

    // Moves the focus to a control of the dialog as Tab would, and waits for it.
    void Focus(HWND dialog, HWND control) const;
    HWND FocusedWindow() const;

    DWORD UiThread() const { return m_uiThread; }

private:
    // A list view of the UI thread's windows, to post the barrier of Sync to.
    HWND AnyListView() const;
    bool DialogOrMenuShows(HWND except) const;

    DWORD m_uiThread;
    const std::atomic<bool>* m_callReturned;
};

// Runs `call` (normally CreatTool::Creat) on this thread while `script`
// drives the windows from a robot thread. Returns the failure of the script
// (a timeout or another exception) as text, empty when it ran through; the
// robot then closes every window it finds until `call` has returned.
std::string RunWithRobot(const std::function<void()>& call, const std::function<void(Robot&)>& script, int overallTimeoutMs = 60000);

}  // namespace robot
