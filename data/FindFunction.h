#pragma once
// The SQL function the find's statements call: qv_holds(value, folded) is 1
// when the value's text, folded for finding (FindFolding.h), holds `folded`,
// a text the caller folded and binds; NULL holds nothing. Registered on
// every connection the module opens.
struct sqlite3;

bool RegisterFindFunction(sqlite3* db);
