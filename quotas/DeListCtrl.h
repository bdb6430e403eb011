#pragma once
// The quota list control: four columns of quota items.
#include "../framework/Controls.h"

class CDeListCtrl : public CListCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeListCtrl; }
    static const CRuntimeClass classCDeListCtrl;

    void InitColumns();
    // The header's sort arrow on this column (up when rising), none on the others.
    void ShowSortArrow(int column, bool falling) const;
};
