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
