#pragma once
// The find's look-up in the whole library: the chapters whose name holds a
// text and the quota items whose number or name holds it, compared as
// stored (UTF-16) and folded as FindFolding.h says. Only rows the window can
// show count among the items: complete rows (QuotaColumns.h).
// The text is bound, folded, to the statements; it never becomes SQL.
#include <string_view>
#include <vector>

#include "../framework/CString.h"
#include "DeDatabase.h"

struct FoundQuota {
    long long key = 0;
    CString number;       // as the list shows it
    CString chapterCode;  // its [sura], as text
    CString name, unit, unitCode;  // the other texts, as stored (the unit as its code)
};

struct LibraryMatches {
    std::vector<CString> chapterCodes;  // of the chapters named, in row-key order
    std::vector<FoundQuota> quotas;      // in stored order
};

class CLibrarySearch {
public:
    explicit CLibrarySearch(CDeDatabase& database) : m_database(database) {}

    // An empty text matches nothing. The items' names and units are kept
    // only with `everyText` (a list sorted by another column than the number
    // needs them to order the matches).
    // False when a look-up fails: a failure is never "not found".
    bool Find(std::wstring_view text, LibraryMatches& found, bool everyText = false);

private:
    bool FindChapters(const CSqlValue& folded, std::vector<CString>& codes);
    bool FindQuotas(const CSqlValue& folded, std::vector<FoundQuota>& quotas, bool everyText);

    CDeDatabase& m_database;
};
