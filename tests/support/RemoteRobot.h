#pragma once
// Drives the windows of another process (a host.exe started by the test) as a
// user would. Actions that may open a modal loop are posted; queries and plain
// settings are sent with a bounded wait. Messages whose argument is a pointer
// go through a buffer inside the other process (RemoteBuffer), since Windows
// carries none across processes. Every wait is bounded and throws
// RobotTimeout (Robot.h) when it runs out, naming what it waited for.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "../../framework/CString.h"
#include "Robot.h"

namespace robot {

class RemoteRobot {
public:
    explicit RemoteRobot(DWORD processId);
    ~RemoteRobot();
    RemoteRobot(const RemoteRobot&) = delete;
    RemoteRobot& operator=(const RemoteRobot&) = delete;

    DWORD ProcessId() const { return m_processId; }
    bool ProcessRunning() const;

    // Top-level windows of the process; className may be null (any class).
    std::vector<HWND> Windows(const char* className = nullptr) const;
    // Polls until the condition holds; gives up early when the process has ended.
    void WaitUntil(const std::function<bool()>& condition, const std::string& what, int timeoutMs = kWaitMs) const;
    // A visible, enabled top-level window with this caption that is not a message box.
    HWND WaitWindow(const char* caption, const char* className = "#32770", int timeoutMs = kWaitMs) const;
    HWND MainWindow(int timeoutMs = kWaitMs) const { return WaitWindow("定额库", "#32770", timeoutMs); }
    HWND WaitMessageBox(int timeoutMs = kWaitMs) const;
    // A visible message box of the process, or null.
    HWND OpenMessageBox() const;
    void WaitGone(HWND window, int timeoutMs = kWaitMs) const;

    // Posted.
    void Command(HWND window, int id) const;  // a menu command
    void Click(HWND dialog, int id) const;    // a button
    void PressKey(HWND target, UINT vk) const;
    void Close(HWND window) const;

    // Sent, bounded.
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    void SetItemText(HWND dialog, int id, const char* text) const;
    CString Text(HWND window) const;  // WM_GETTEXT is carried across processes
    CString ItemText(HWND dialog, int id) const { return Text(::GetDlgItem(dialog, id)); }

    struct Message {
        CString text;
        CString caption;
        bool hasCancel;
    };
    // Reads the message box that must appear, answers it, waits for it to go.
    Message Answer(int button = IDOK, int timeoutMs = kWaitMs) const;

    // Tree view: handles and counts need no buffer, labels do.
    HTREEITEM TreeNext(HWND tree, HTREEITEM item, UINT code) const;
    std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent) const;  // null parent: the top level
    unsigned TreeCount(HWND tree) const;  // the items inserted so far
    // Every item of the tree, the children of items not opened yet loaded.
    unsigned TreeCountAll(HWND tree) const;
    CString TreeText(HWND tree, HTREEITEM item) const;
    // The item reached by labels from the top level; null when absent.
    HTREEITEM FindTreeItem(HWND tree, const std::vector<CString>& labels) const;
    // The labels from the top level down to the item; empty for none.
    std::vector<CString> TreeLabels(HWND tree, HTREEITEM item) const;
    void SelectTreeItem(HWND tree, HTREEITEM item) const;
    // Selects the item reached by labels and waits until the tree's
    // selection is that item, as a user who clicks a chapter sees it
    // selected. A window that shows others' changes makes its items anew,
    // and the control may give a new item the memory of an old one: a
    // handle found just before names another item afterwards.
    void SelectTreeItemAt(HWND tree, const std::vector<CString>& labels) const;

    // List view.
    int ListCount(HWND list) const;
    CString ListText(HWND list, int row, int column) const;
    void SelectListRows(HWND list, const std::vector<int>& rows) const;

private:
    DWORD m_processId;
    HANDLE m_process;
};

}  // namespace robot
