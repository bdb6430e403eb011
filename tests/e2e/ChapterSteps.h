#pragma once
// What a user does with the chapter tree, as robot steps shared by the
// chapter tests. Steps run on the robot thread and throw on a missing item.
#include <stdexcept>
#include <string>
#include <vector>

#include "Harness.h"

namespace chapter_steps {

inline HWND Tree(HWND window) { return ::GetDlgItem(window, ids::kTree); }

inline HTREEITEM Item(HWND tree, const std::vector<CString>& labels) {
    HTREEITEM item = robot::Robot::FindTreeItem(tree, labels);
    if (!item) throw std::runtime_error(std::string("no tree item ") + labels.back().GetString());
    return item;
}

inline CString SelectedLabel(HWND tree) {
    HTREEITEM selected = robot::Robot::TreeNext(tree, nullptr, TVGN_CARET);
    return selected ? robot::Robot::TreeText(tree, selected) : CString("<none>");
}

inline HTREEITEM LastChild(HWND tree, HTREEITEM parent) {
    HTREEITEM child = robot::Robot::TreeNext(tree, parent, parent ? TVGN_CHILD : TVGN_ROOT);
    for (HTREEITEM next = child; next; next = robot::Robot::TreeNext(tree, next, TVGN_NEXT)) child = next;
    return child;
}

// The tree selects its first item when it gains the focus without a
// selection; this takes the selection away once the focus has settled.
inline void ClearSelection(robot::Robot& r, HWND tree) {
    r.Sync();
    r.SelectTreeItem(tree, nullptr);
}

// Right-click the item and choose the command at this menu position.
inline void Choose(robot::Robot& r, HWND tree, const std::vector<CString>& labels, int position) {
    r.ChooseTreeCommand(tree, Item(tree, labels), position);
}

// Types into the open name dialog and presses 确定; returns the dialog.
inline HWND TypeName(robot::Robot& r, const char* name, const char* caption = "编辑章节") {
    HWND dialog = r.WaitWindow(caption);
    r.SetItemText(dialog, ids::kNameEdit, name);
    r.Click(dialog, IDOK);
    r.WaitGone(dialog);
    return dialog;
}

// Adds by the menu: right-click, choose, type the name; waits until the
// command has finished.
inline void Add(robot::Robot& r, HWND tree, const std::vector<CString>& labels, int position, const char* name) {
    Choose(r, tree, labels, position);
    TypeName(r, name);
    r.Sync();
}

inline void CloseWindow(robot::Robot& r, HWND window) {
    r.Close(window);
    r.WaitGone(window);
}

// Opens the library, runs `look` on the loaded tree, closes the window.
template <class Look>
std::string WithTree(const fixture::Library& library, Look look) {
    CreatOutcome outcome = RunCreat(library, [&](robot::Robot& r) {
        HWND window = r.MainWindow();
        look(r, Tree(window));
        CloseWindow(r, window);
    });
    return outcome.robotError;
}

inline std::string ReloadedOutline(const fixture::Library& library) {
    std::string outline;
    std::string error = WithTree(library, [&](robot::Robot&, HWND tree) { outline = robot::Robot::TreeOutline(tree); });
    return error.empty() ? outline : "robot: " + error;
}

}  // namespace chapter_steps
