#pragma once
// The statements on [ysdek]. It returns plain rows, row keys and change
// counts; it never touches a window or shows a message. Values are always
// bound; the row key's name, read from the file, goes in quoted.
#include <vector>

#include "../framework/CString.h"
#include "DeDatabase.h"
#include "QuotaRecord.h"
#include "QuotaRows.h"

// What a modification writes: only the fields that are set.
struct QuotaChange {
    const CString* number = nullptr;
    const CString* name = nullptr;
    const CString* unit = nullptr;
    const long long* unitCode = nullptr;
};

class CQuotaStore {
public:
    explicit CQuotaStore(CDeDatabase& database) : m_database(database) {}

    // The complete rows of a chapter (a NULL in any of the four texts or the
    // key leaves a row out), in stored order.
    bool LoadChapter(const CString& chapterCode, CQuotaRows& rows);
    // The last complete row carrying the number, anywhere; the record stays
    // empty when there is none. False when the look-up fails: a failure is
    // never "not found".
    bool FindQuota(const CString& number, QuotaRecord& record);
    // A new row; its key.
    bool Insert(const CString& number, const CString& name, const CString& unit, long long unitCode,
                const CString& chapterCode, long long& key);
    // The row `key` of the chapter; `changed` is the number of rows touched.
    bool Update(long long key, const CString& chapterCode, const QuotaChange& change, int& changed);
    bool Delete(long long key, const CString& chapterCode, int& changed);

private:
    bool RowKey(CString& quotedKey);

    CDeDatabase& m_database;
};
