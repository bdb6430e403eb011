#pragma once
#include "../framework/CString.h"

// One quota item as the list shows it: number, name, quota unit, unit code.
struct QuotaRow {
    CString number;
    CString name;
    CString unit;
    CString unitCode;
};
