/*
 * Drives the program's windows from the test's process and reads back what the program left in its
 * lists, libraries and text files. Controls are looked up by id in windows of the other process
 * and worked through RemoteRobot. The steps that open or close a window end by waiting for the
 * result, so the next step finds the program ready. Text files are UTF-8 on disk and CString in
 * the tests, with Utf8 and FromUtf8 between them.
 */
#include "LauncherSteps.h"

#include <commctrl.h>

#include <cstring>

#include "../support/LibraryFixture.h"
#include "../support/RemoteBuffer.h"
#include "sqlite3.h"

namespace launcher {
namespace {
struct EditSearch {
    HWND found;
};

// Returning FALSE ends the enumeration, so the first visible edit is the one kept; hidden edits
// are passed over.
BOOL CALLBACK FindEdit(HWND window, LPARAM lParam) {
    char name[32] = {};
    ::GetClassNameA(window, name, sizeof name - 1);
    if (_stricmp(name, "Edit") != 0 || !::IsWindowVisible(window)) return TRUE;
    reinterpret_cast<EditSearch*>(lParam)->found = window;
    return FALSE;
}

// The file name box: the combo box cmb13 (its edit) of the Explorer-style
// dialog, or the plain edit edt1.
HWND FileNameEdit(HWND dialog) {
    // 0x47c is cmb13 and 0x480 is edt1. The combo box is tried first, and its edit may sit several
    // levels down, which EnumChildWindows covers because it visits all descendants.
    for (int id : {0x47c, 0x480}) {
        HWND control = ::GetDlgItem(dialog, id);
        if (!control) continue;
        char name[32] = {};
        ::GetClassNameA(control, name, sizeof name - 1);
        if (_stricmp(name, "Edit") == 0) return control;
        EditSearch search = {nullptr};
        ::EnumChildWindows(control, &FindEdit, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
    }
    return nullptr;
}

std::string Utf8(const CString& text) {
    std::wstring wide = text.ToUtf16();
    // The first call only measures. With an explicit length no ending null is counted: 第 is one
    // UTF-16 unit and gives 3 bytes. Empty text gives 0 and skips the second call.
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    if (bytes) ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], bytes, nullptr, nullptr);
    return out;
}

CString FromUtf8(const std::string& utf8) {
    int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (units) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
    return CString::FromUtf16(wide.c_str(), static_cast<int>(wide.size()));
}
}  // namespace

void ChooseFile(robot::RemoteRobot& robot, const char* caption, const CString& path) {
    HWND dialog = robot.WaitWindow(caption);
    HWND edit = nullptr;
    // The dialog can be found before its controls exist, so the box is looked for until it
    // appears.
    robot.WaitUntil([&] { return (edit = FileNameEdit(dialog)) != nullptr; }, "the file name box");
    // Windows carries the text of WM_SETTEXT across processes, so a pointer into this process will
    // do here, unlike the rectangle in DoubleClickRecentRow.
    robot.Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.GetString()));
    robot.PressKey(edit, VK_RETURN);
    robot.WaitGone(dialog);
}

std::vector<RecentRow> RecentRows(robot::RemoteRobot& robot, HWND mainWindow) {
    HWND list = ::GetDlgItem(mainWindow, kRecentList);
    std::vector<RecentRow> rows;
    int count = robot.ListCount(list);
    for (int row = 0; row < count; ++row)
        rows.push_back({robot.ListText(list, row, 0), robot.ListText(list, row, 1), robot.ListText(list, row, 2)});
    return rows;
}

void SelectRecentRow(robot::RemoteRobot& robot, HWND mainWindow, int row) {
    robot.SelectListRows(::GetDlgItem(mainWindow, kRecentList), {row});
}

void DoubleClickRecentRow(robot::RemoteRobot& robot, HWND mainWindow, int row) {
    HWND list = ::GetDlgItem(mainWindow, kRecentList);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(list, &processId);
    // LVM_GETITEMRECT takes a pointer that the list reads and writes in its own process. The
    // rectangle therefore has to lie in the program's memory and be copied there and back.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    RECT rect = {};
    // On entry, left tells the list which part of the row is wanted; it must be set before the
    // rectangle is copied over.
    rect.left = LVIR_LABEL;
    {
        robot::RemoteBuffer buffer(process, sizeof rect);
        if (!buffer.Write(0, &rect, sizeof rect)) throw robot::RobotTimeout("no buffer in the program's memory for a row's place");
        robot.Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
        buffer.Read(0, &rect, sizeof rect);
    }
    ::CloseHandle(process);
    // The centre in the list's client coordinates: left 20, right 120, top 18 and bottom 36 give
    // (70, 27). The clicks are posted, so this call does not wait for whatever the double click
    // opens.
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(list, WM_LBUTTONUP, 0, at);
    ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessageA(list, WM_LBUTTONUP, 0, at);
}

void CloseQuotaWindow(robot::RemoteRobot& robot, HWND quota, HWND main) {
    robot.Close(quota);
    robot.WaitGone(quota);
    // The window being gone is not enough: the main window must also be enabled and its status
    // must begin with the backup text.
    robot.WaitUntil([&] { return ::IsWindowEnabled(main) && robot.ItemText(main, kStatus).Find("备份已写入") == 0; },
                    "the main window enabled again, telling the backup");
}

void AddFirstChapter(robot::RemoteRobot& robot, HWND quotaWindow, const char* name) {
    HWND tree = ::GetDlgItem(quotaWindow, kQuotaTree);
    robot.Command(quotaWindow, kAddChapterCommand);
    HWND dialog = robot.WaitWindow("编辑章节");
    robot.SetItemText(dialog, kChapterNameEdit, name);
    robot.Click(dialog, IDOK);
    robot.WaitGone(dialog);
    // Waits for exactly one item, so the step works only on a library whose tree was empty.
    robot.WaitUntil([&] { return robot.TreeCount(tree) == 1; }, "the first chapter in the tree");
}

long long RowCount(const CString& path, const char* table) {
    std::wstring wide = path.ToUtf16();
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open16(wide.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The brackets are needed because index, one of the tables asked for, is an SQL keyword.
        std::string sql = std::string("SELECT count(*) FROM [") + table + "]";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // Also reached when opening failed, as SQLite may hand out a handle even then. The statement
    // has to be finalized first.
    sqlite3_close(db);
    return count;
}

std::string Listing(const std::map<std::string, std::string>& contents) {
    std::string names;
    for (const auto& entry : contents) names += entry.first + " (" + std::to_string(entry.second.size()) + " bytes)\n";
    return names;
}

void CopyFileOrFail(const CString& from, const CString& to) {
    // TRUE makes the copy fail when the target already exists, so nothing is overwritten.
    if (!::CopyFileA(from, to, TRUE)) throw robot::RobotTimeout(std::string("cannot copy ") + from.GetString() + " to " + to.GetString());
}

int ProgressPosition(robot::RemoteRobot& robot) {
    for (HWND window : robot.Windows("#32770")) {
        HWND bar = ::GetDlgItem(window, kProgressBar);
        // 0 is a bar that is shown but has not moved yet, as opposed to -1 for no bar.
        if (bar && ::IsWindowVisible(window)) return static_cast<int>(robot.Send(bar, PBM_GETPOS, 0, 0));
    }
    return -1;
}

std::vector<CString> FileLines(const CString& path) {
    std::string bytes = fixture::FileExists(path) ? fixture::ReadFileBytes(path) : std::string();
    std::vector<CString> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A last line without a line end still counts, while a final line end adds no empty line:
        // "a\r\n\r\nb\r\n" gives a, an empty line and b. A missing file gives no lines.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(FromUtf8(line));
        at = end + 1;
    }
    return lines;
}

void WriteLines(const CString& path, const std::vector<CString>& lines) {
    std::string bytes;
    // Every line gets an ending, the last one too, so FileLines returns the same list; an empty
    // list writes an empty file.
    for (const CString& line : lines) bytes += Utf8(line) + "\r\n";
    fixture::WriteFileBytes(path, bytes);
}

}  // namespace launcher
