#pragma once
// What a user does with Quarnvale.exe, as steps for the tests: the standard
// Open and Save dialogs, the recent list, the module's window.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "../../framework/CString.h"
#include "../support/RemoteRobot.h"

namespace launcher {

// Control ids of the main window and of the conversion's progress, as a user finds them.
constexpr int kRecentList = 1001, kOpenButton = 1002, kNewButton = 1003, kRemoveButton = 1004, kStatus = 1005;
constexpr int kExportSheetButton = 1007, kImportSheetButton = 1008;
constexpr int kProgressBar = 1102;
constexpr int kQuotaTree = 3000, kAddChapterCommand = 3023, kChapterNameEdit = 3003;
constexpr int kConversionWaitMs = 60000;

// Waits for the file dialog with this caption, types the path into its file
// name box, presses Enter and waits for the dialog to close.
void ChooseFile(robot::RemoteRobot& robot, const char* caption, const CString& path);

// The recent list's rows: the texts of each row's columns.
struct RecentRow {
    CString name, folder, state;
};
std::vector<RecentRow> RecentRows(robot::RemoteRobot& robot, HWND mainWindow);
void SelectRecentRow(robot::RemoteRobot& robot, HWND mainWindow, int row);
// Double-clicks the row, as the mouse does, at the centre of its label.
void DoubleClickRecentRow(robot::RemoteRobot& robot, HWND mainWindow, int row);

// Closes the module's window over the main window and waits until the main
// window is usable again and its status line tells where the backup went.
void CloseQuotaWindow(robot::RemoteRobot& robot, HWND quota, HWND main);

// The first chapter of an empty library, through the tree's add command.
void AddFirstChapter(robot::RemoteRobot& robot, HWND quotaWindow, const char* name);

// Rows of one table of a library file; -1 when it cannot be read.
long long RowCount(const CString& path, const char* table);
// The names in a folder's contents (fixture::FolderContents), for messages.
std::string Listing(const std::map<std::string, std::string>& contents);
// Copies a file, failing the test when it cannot.
void CopyFileOrFail(const CString& from, const CString& to);
// The position of the conversion's progress bar, or -1 while none is shown.
int ProgressPosition(robot::RemoteRobot& robot);

// The lines of a UTF-8 text file, as GBK text (the test's code page).
std::vector<CString> FileLines(const CString& path);
void WriteLines(const CString& path, const std::vector<CString>& lines);

}  // namespace launcher
