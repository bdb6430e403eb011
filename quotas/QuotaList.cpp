// The quota list: columns, rows and the refill on a tree selection change.
#include "../data/DeDatabase.h"
#include "../entry/DeDialog.h"
#include "DeListCtrl.h"
#include "DeTreeCtl.h"

const CRuntimeClass CDeTreeCtl::classCDeTreeCtl = {"CDeTreeCtl", &CTreeCtrl::classCTreeCtrl};
const CRuntimeClass CDeListCtrl::classCDeListCtrl = {"CDeListCtrl", &CListCtrl::classCListCtrl};

void CDeListCtrl::InitColumns() {}

void CDeListCtrl::ShowQuotaRows(const std::vector<QuotaRow>&) {}

CString CDeListCtrl::UnitNameFromCode(const CString&) const { return CString(); }

void CDeDatabase::LoadQuotaRows(unsigned, std::vector<QuotaRow>&) {}

void CDeDialog::OnTvnSelchangedTree(NMHDR*, LRESULT* result) { *result = 0; }
