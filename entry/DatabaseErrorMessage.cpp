#include "DatabaseErrorMessage.h"

#include "../data/DeDatabase.h"
#include "../framework/App.h"

void ShowDatabaseError() {
    CString text = g_pDeDatabase ? g_pDeDatabase->LastError() : CString();
    AfxMessageBox(text, MB_OK);
}
