#pragma once
#include "../framework/CString.h"

// One quota item as the store reads it: its row key and four texts (the unit
// as its code). A text the ANSI code page cannot hold whole is marked lossy:
// it shows with '?' and must not be written back from what is shown.
struct QuotaRow {
    enum Field { Number, Name, Unit, UnitCode, FieldCount };
    long long key = 0;
    CString number;
    CString name;
    CString unit;
    CString unitCode;
    bool lossy[FieldCount] = {false, false, false, false};
};
