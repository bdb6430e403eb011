#pragma once
// Steps the quota tests share: finding the window's parts, choosing a chapter,
// filling and reading the quota edit dialog.
#include <string>
#include <vector>

#include "Harness.h"

namespace quota_steps {

using robot::Robot;

struct MainParts {
    HWND window;
    HWND tree;
    HWND list;
};

inline MainParts OpenMain(Robot& r) {
    HWND window = r.MainWindow();
    return {window, ::GetDlgItem(window, ids::kTree), ::GetDlgItem(window, ids::kList)};
}

inline void CloseMain(Robot& r, const MainParts& main) {
    r.Close(main.window);
    r.WaitGone(main.window);
}

// Selects the chapter reached by these labels; throws when there is none.
inline void SelectChapter(Robot& r, const MainParts& main, const std::vector<CString>& labels) {
    HTREEITEM item = Robot::FindTreeItem(main.tree, labels);
    if (!item) throw std::runtime_error(std::string("no tree item ") + labels.back().GetString());
    r.SelectTreeItem(main.tree, item);
    r.Sync();
}

// True when no message box shows once the UI thread has handled what was
// posted to it (twice: a box made by the first round is shown by its loop).
inline bool NoMessageBox(Robot& r) {
    r.Sync();
    r.Sync();
    for (HWND window : r.Windows("#32770"))
        if (::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF)) return false;
    return true;
}

inline HWND WaitEditor(Robot& r) { return r.WaitWindow("定额编辑"); }

struct Fields {
    CString number, name, unit, calcUnit;
};

inline void Fill(Robot& r, HWND editor, const Fields& fields) {
    r.SetItemText(editor, ids::kNumber, fields.number);
    r.SetItemText(editor, ids::kName, fields.name);
    r.SetItemText(editor, ids::kUnit, fields.unit);
    r.SetItemText(editor, ids::kCalcUnit, fields.calcUnit);
}

inline Fields Read(Robot& r, HWND editor) {
    return {r.ItemText(editor, ids::kNumber), r.ItemText(editor, ids::kName), r.ItemText(editor, ids::kUnit),
            r.ItemText(editor, ids::kCalcUnit)};
}

inline std::string Joined(const Fields& fields) {
    return std::string(fields.number) + "|" + fields.name.GetString() + "|" + fields.unit.GetString() + "|" +
           fields.calcUnit.GetString();
}

// Presses "确定" on a dialog whose entry is accepted, and waits until the
// command has finished.
inline void ConfirmAccepted(Robot& r, HWND editor) {
    r.Click(editor, IDOK);
    r.WaitGone(editor);
    r.Sync();
}

// The list as text: one line per row, cells joined by '|'.
inline std::string ListOutline(HWND list) {
    std::string out;
    for (const std::vector<CString>& row : Robot::ListRows(list)) {
        for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + std::string(row[i].GetString());
        out += '\n';
    }
    return out;
}

inline std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    for (int row = -1; (row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) != -1;)
        rows.push_back(row);
    return rows;
}

// The library's quota rows as text, in row-key order: number|name|unit|unitcode|chapter.
inline std::string StoredOutline(const fixture::Library& library) {
    std::string out;
    for (const fixture::StoredQuota& row : library.Quotas())
        out += std::string(row.number) + "|" + row.name.GetString() + "|" + row.unit.GetString() + "|" +
               row.unitCode.GetString() + "|" + row.code.GetString() + "\n";
    return out;
}

}  // namespace quota_steps
