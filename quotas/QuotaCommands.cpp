// The quota commands of the quota library window.
#include "../data/DeDatabase.h"
#include "../entry/DeDialog.h"
#include "QuotaRecord.h"

bool CDeDatabase::FindQuota(const CString&, QuotaRecord&) { return true; }

void CDeDialog::OnAddQuota() {}
void CDeDialog::OnCopyQuota() {}
void CDeDialog::OnDeleteQuota() {}
void CDeDialog::OnModifyQuota() {}
