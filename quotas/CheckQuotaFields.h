#pragma once
// The field checks of the quota edit dialog, in order; the first that fails
// gives the one message shown for this press of "确定".
#include "../framework/CString.h"
#include "../rules/QuotaFieldRules.h"
#include "../rules/StoredSubChapters.h"

class CDeDataDlg;

// False with the message of the first failing check; lengths count characters.
bool CheckQuotaFields(const CDeDataDlg& dialog, const char* badUnitMessage, CString& message);
