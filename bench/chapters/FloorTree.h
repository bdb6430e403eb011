#pragma once
// What the two floors of opening a library share: a plain window with a tree
// view as the module's, the stored chapter rows read straight with SQLite,
// and where each row stands (the module's rule: a chapter at the top level, a
// section under the nearest chapter row before it, a sub-section under the
// nearest chapter or section row before it).
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

struct FloorRow {
    std::wstring name;
    int parent;  // index of the row it stands under; -1 for the top level
};

// A top-level window holding a tree view styled as the module's; the tree.
HWND CreateFloorWindow(HWND& tree);
// Every row of [index] that carries a code, in row-key order, with its
// place; false when the file cannot be read.
bool ReadFloorRows(const wchar_t* path, std::vector<FloorRow>& rows);
// The last child of `parent` with the data value.
HTREEITEM InsertFloorItem(HWND tree, HTREEITEM parent, const wchar_t* text, LPARAM data);
// The ANSI command-line argument as UTF-16.
std::wstring WideArgument(const char* argument);
