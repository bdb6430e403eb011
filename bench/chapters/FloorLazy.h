#pragma once
// What the floors of the window as the module now fills it share: the rest of
// the module's controls beside the tree, and the top level of the tree sorted
// in the natural order of the names and inserted with redrawing off, every
// item with children given its button.
#include <vector>

#include "FloorTree.h"

// A report list view with the module's four columns, its four buttons, the
// find field and its label.
void AddFloorControls(HWND window);
void InsertTopLevelWithButtons(HWND tree, const std::vector<FloorRow>& rows);
// The whole job of opening, as the module does it: the window and its
// controls, the library's rows read, the top level inserted, the window
// shown. The rows stay the caller's (freeing them is not part of the job).
// Null when they cannot be read.
HWND OpenLazyFloorWindow(const wchar_t* path, std::vector<FloorRow>& rows, HWND& tree);
