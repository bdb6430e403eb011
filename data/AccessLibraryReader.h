#pragma once
// An Access (Jet) library read where it lies, through the ODBC driver, into
// a session of its own that only reads: both tables, every column, every
// row, keys as the file holds them. The drivers available here parse only
// single-table SELECT *, so the file is read whole once and the window's
// statements run on that copy; the file itself is never written.
#include <memory>

#include "../framework/CString.h"
#include "DbConnection.h"

// Null, with the reason in `error`, when the driver cannot open the file or
// a table of the library is missing.
std::unique_ptr<CDbConnection> ReadAccessLibrary(const CString& path, CString& error);
