#pragma once
// The quota list control: four columns of quota items.
#include <vector>

#include "../framework/Controls.h"
#include "QuotaRow.h"

class CDeListCtrl : public CListCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeListCtrl; }
    static const CRuntimeClass classCDeListCtrl;

    void InitColumns();
    void ShowQuotaRows(const std::vector<QuotaRow>& rows);
    CString UnitNameFromCode(const CString& code) const;
};
