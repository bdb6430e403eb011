#pragma once
// The statements that the chapter commands send, one function each. Values
// are always bound parameters; every function reports failure by its result
// and leaves the error's description in the session.
#include <vector>

#include "../framework/CString.h"

class CDeDatabase;

// Every chapter code stored in [index].
bool ReadChapterCodes(CDeDatabase& database, std::vector<CString>& codes);
// Whether [ysdek] holds quota rows of this chapter. The query that reads
// them is `quotaQuery`: the add and delete commands read different columns.
bool ChapterHasQuotaRows(CDeDatabase& database, const char* quotaQuery, const CString& code, bool& hasRows);
extern const char kAllQuotaColumnsOfChapter[];
extern const char kQuotaNumbersOfChapter[];
// One new row at the end of the stored order.
bool StoreChapterRow(CDeDatabase& database, const CString& code, const CString& name);
bool RenameChapterRows(CDeDatabase& database, const CString& code, const CString& name);
bool DeleteChapterRows(CDeDatabase& database, const CString& code);
