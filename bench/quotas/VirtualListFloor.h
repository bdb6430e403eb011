#pragma once
// The floor for refilling the quota list as the module now does it: a plain
// window with a virtual list view (LVS_OWNERDATA), the chapter's rows read
// with SQLite into row containers kept across refills (four texts a row,
// UTF-16), then the count given to the list. The session's page cache holds
// the library (64 MiB at most), as the module's does.
#include <vector>

#include "../../framework/CString.h"

namespace bench {

// Times `rounds` refills with the rows of chapter `code`, in milliseconds;
// `rowsShown` gets the list's row count after the last one.
std::vector<double> MeasureVirtualListRefill(const CString& path, const char* code, int rounds, int& rowsShown);

}  // namespace bench
