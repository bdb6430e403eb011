#pragma once
// A file library's rows written into an empty server database: the tables
// made with the server's dialect from the file's columns (key first, the
// unique chapter code, the change counter), every row with its own key in
// key order, many rows a statement, and the key counters moved past the
// largest key; all in one transaction, so a failed upload leaves the
// database as empty as it was.
#include <functional>
#include <string>

#include "DbConnection.h"

// False with the reason; `onRows` hears the number of rows written so far.
bool UploadLibrary(CDbConnection& from, CDbConnection& server, std::wstring& message,
                   const std::function<void(long long rows)>& onRows = nullptr);
// Whether the database already holds a table of a library (then nothing is uploaded).
bool HoldsLibraryTables(CDbConnection& server, bool& holds, std::wstring& message);
