#pragma once
#include <windows.h>

#include "../framework/CString.h"

// Tells the user why a database operation failed: the database's own
// description, no icon, under the module's default caption.
void ShowDatabaseError(HWND owner, const CString& reason, int code);
