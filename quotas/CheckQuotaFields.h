#pragma once
// The field checks of the quota edit dialog, in order; the first that fails
// gives the one message shown for this press of "确定".
#include "../framework/CString.h"
#include "../rules/QuotaFieldRules.h"

class CDeDataDlg;

// The check of the calculation unit words its message per command: add breaks
// the line in one place, copy and modify in another.
extern const char kAddBadUnitMessage[];
extern const char kEditBadUnitMessage[];

// False with the message of the first failing check; lengths count characters.
bool CheckQuotaFields(const CDeDataDlg& dialog, const char* badUnitMessage, CString& message);
