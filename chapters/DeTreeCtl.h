#pragma once
// The chapter tree control: its own run-time class, nothing more.
#include "../framework/Controls.h"

class CDeTreeCtl : public CTreeCtrl {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDeTreeCtl; }
    static const CRuntimeClass classCDeTreeCtl;
};
