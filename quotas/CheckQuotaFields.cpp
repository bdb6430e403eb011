/*
 * Passes the dialog's four texts and the caller's unit message to the shared field rules.
 */
#include "CheckQuotaFields.h"

#include "DeDataDlg.h"

bool CheckQuotaFields(const CDeDataDlg& dialog, const char* badUnitMessage, CString& message) {
    return QuotaFieldsKeepRules(dialog.m_denumber, dialog.m_fxname, dialog.m_danw, dialog.m_calcunit, badUnitMessage, message);
}
