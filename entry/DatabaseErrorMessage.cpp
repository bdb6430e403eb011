#include "DatabaseErrorMessage.h"

#include "../framework/App.h"

void ShowDatabaseError(HWND, const CString& reason, int) { AfxMessageBox(reason, MB_OK); }
