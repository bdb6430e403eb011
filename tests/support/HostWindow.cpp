/*
 * Turns a user's steps in the host's window into robot calls. The constructor waits for the main
 * window, and m_robot must be built before m_window, which is found through it. AddChapter chains
 * the other steps: open the dialog, enter the name, wait for the dialog to go, then for the item
 * at the path from NewItemLabels. A step that fails here throws RobotTimeout.
 */
#include "HostWindow.h"

#include <string>

namespace host_window {

HostWindow::HostWindow(const host_process::HostProcess& host, int timeoutMs)
    : m_robot(host.Id()), m_window(m_robot.MainWindow(timeoutMs)) {}

HTREEITEM HostWindow::ItemAt(const std::vector<int>& positions) const {
    HTREEITEM item = nullptr;
    for (int position : positions) {
        // A null item stands for the root, so the first position counts top-level items and an
        // empty list returns null.
        std::vector<HTREEITEM> children = m_robot.TreeChildren(Tree(), item);
        if (position < 0 || static_cast<size_t>(position) >= children.size())
            throw robot::RobotTimeout("no tree item at position " + std::to_string(position));
        item = children[static_cast<size_t>(position)];
    }
    return item;
}

HWND HostWindow::OpenChapterNameDialog(const std::vector<CString>& labels, int command) const {
    m_robot.SelectTreeItemAt(Tree(), labels);
    m_robot.Command(m_window, command);
    return m_robot.WaitWindow("编辑章节");
}

void HostWindow::ConfirmName(HWND dialog, const char* name) const {
    m_robot.SetItemText(dialog, kNameEdit, name);
    m_robot.Click(dialog, IDOK);
}

std::vector<CString> HostWindow::NewItemLabels(std::vector<CString> labels, int command, const char* name) {
    // From {A, B}, adding X beside B gives {A, X}, and adding it as a sub-chapter gives {A, B, X}.
    if (command != kAddSubChapter && !labels.empty()) labels.pop_back();
    labels.push_back(name);
    return labels;
}

// By its name, not by the tree's item count: a reload of others' changes
// inserts the sections of closed chapters only when they open.
void HostWindow::AddChapter(const std::vector<CString>& labels, int command, const char* name) const {
    HWND dialog = OpenChapterNameDialog(labels, command);
    ConfirmName(dialog, name);
    m_robot.WaitGone(dialog);
    const std::vector<CString> added = NewItemLabels(labels, command, name);
    // A message box ends the wait too, so a refused add is reported with its text at once instead
    // of running into the time limit.
    m_robot.WaitUntil([&] { return m_robot.FindTreeItem(Tree(), added) || m_robot.OpenMessageBox(); }, "the new chapter in the tree",
                      kCommandWaitMs);
    if (HWND box = m_robot.OpenMessageBox())
        throw robot::RobotTimeout(std::string("the add showed a message: ") + m_robot.ItemText(box, 0xFFFF).GetString());
}

void HostWindow::CloseAndWait(const host_process::HostProcess& host, int timeoutMs) const {
    m_robot.Close(m_window);
    if (host.WaitExit(timeoutMs)) return;
    HWND box = m_robot.OpenMessageBox();
    std::string shown = box ? std::string(": a message box is open: ") + m_robot.ItemText(box, 0xFFFF).GetString() : "";
    throw robot::RobotTimeout("the host did not end after its window was closed" + shown);
}

}  // namespace host_window
