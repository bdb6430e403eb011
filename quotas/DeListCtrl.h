#pragma once
// The quota list control: four columns of quota items.
#include "../framework/Controls.h"

class CDeListCtrl : public CListCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeListCtrl; }
    static const CRuntimeClass classCDeListCtrl;

    void InitColumns();
};
