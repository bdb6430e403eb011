#pragma once
// Tells the user why a database operation failed: a Chinese sentence for the
// kind of failure, the database's own description on the next line for the
// expert; no icon, under the module's default caption.
#include <windows.h>

#include "../framework/CString.h"

void ShowDatabaseError(const CString& description, int code);

// The text of that message for an SQLite result code (extended codes are
// folded into their primary one) and the database's description.
CString DatabaseErrorText(int code, const CString& description);
