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

// The four texts of a row exactly as the window read them from the file.
struct QuotaShown {
    std::wstring_view fields[QuotaRow::FieldCount];
};

class CQuotaStore {
public:
    explicit CQuotaStore(CDeDatabase& database) : m_database(database) {}

    // The complete rows of a chapter (a NULL in any of the four texts or the
    // key leaves a row out), in stored order.
    bool LoadChapter(const CString& chapterCode, CQuotaRows& rows);
    // The row `key` of the chapter as it is stored now: none when it is gone.
    bool LoadRow(long long key, const CString& chapterCode, CQuotaRows& rows);
    // The last complete row carrying the number, anywhere; the record stays
    // empty when there is none. False when the look-up fails: a failure is
    // never "not found".
    bool FindQuota(const CString& number, QuotaRecord& record);
    // A new row; its key.
    bool Insert(const CString& number, const CString& name, const CString& unit, long long unitCode,
                const CString& chapterCode, long long& key);
    // The row `key` of the chapter, while it still holds the texts shown;
    // `changed` is the number of rows touched.
    bool Update(long long key, const CString& chapterCode, const QuotaShown& shown, const QuotaChange& change,
                int& changed);
    bool Delete(long long key, const CString& chapterCode, int& changed);

private:
    bool RowKey(CString& quotedKey);
    CString Table() const;
    bool ReadRows(const CString& sql, const SqlParams& params, CQuotaRows& rows);

    CDeDatabase& m_database;
};
