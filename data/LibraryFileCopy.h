#pragma once
// A library of any engine (a team's on a server, say) copied into a new
// SQLite library file: both tables, every column, every row with its key,
// read in one transaction that sees one state (REPEATABLE READ on a
// server), then the file checked (its structure sound, as many rows as were
// read). What the backup of a server library and qvlib pull write.
#include <functional>

#include "../framework/CString.h"
#include "DatabaseCopy.h"
#include "DbConnection.h"

// `to` may be an empty file; on anything but Copied its contents are of no
// use. `onRows` (when given) hears how many rows have been copied.
DatabaseCopyOutcome CopyLibraryIntoFile(CDbConnection& from, const CString& to,
                                        const std::function<void(long long rows)>& onRows = nullptr);
