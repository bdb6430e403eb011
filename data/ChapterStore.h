#pragma once
// The statements on [index] (and the one look-up of [ysdek] that chapters
// need). It returns plain rows, row keys and change counts; it never touches
// a window or shows a message. Values are always bound; column names read
// from the file go in as quoted identifiers. Every function reports failure
// by its result and leaves the reason in the session.
#include <vector>

#include "../framework/CString.h"
#include "ChapterRow.h"
#include "DeDatabase.h"

class CChapterStore {
public:
    explicit CChapterStore(CDeDatabase& database) : m_database(database) {}

    // Every row in row-key order, the order that carries the hierarchy.
    bool LoadRows(ChapterRows& rows);
    // Every code stored (NULLs left out).
    bool CodesInUse(std::vector<CString>& codes);
    // Whether the row `key` is there and still carries `code`.
    bool RowHasCode(long long key, const CString& code, bool& present);
    // Where a chapter's row is now: the row `key` while it still carries
    // `code`, else the one row that carries `code` (an ordered insertion
    // moves the rows behind it to new keys; the code names the chapter).
    // `found` is false when no row, or more than one, carries the code.
    bool LocateRow(long long key, const CString& code, long long& now, bool& found);
    // The first row after `key` in the stored order that carries a code: its
    // key and code.
    bool NextCodedRow(long long key, ChapterRow& row, bool& found);
    // The name of the row `key` as the tree shows it (in the ANSI code page,
    // NULL as empty); `found` is false when the row is gone.
    bool NameOf(long long key, CString& shown, bool& found);
    // Whether quota rows refer to the code.
    bool HasQuotaRows(const CString& code, bool& hasRows);

    // A new row at the end of the stored order; its key.
    bool Append(const CString& code, const CString& name, long long& key);
    // A new row right behind `referenceKey`: the rows after the reference
    // move behind the new one, with every column but the key and in their
    // order. Call it inside a transaction: it is several statements.
    bool InsertAfter(long long referenceKey, const CString& code, const CString& name, long long& key);
    // `changed` is the number of rows the statement touched.
    bool Rename(long long key, const CString& code, const CString& name, int& changed);
    bool Delete(long long key, const CString& code, int& changed);

private:
    bool RowKey(CString& quotedKey);
    bool LocateRowAtOnce(long long key, const CString& code, long long& now, bool& found);
    // The first column of each row the query gives, as keys.
    bool ReadKeys(const CString& sql, const SqlParams& params, std::vector<long long>& keys);
    bool OtherColumns(const CString& rowKey, CString& columns);
    bool InsertWithOwnKeys(long long referenceKey, const CString& rowKey, const CString& code, const CString& name, long long& key);
    CString Table() const;
    bool SingleInteger(const CString& sql, const SqlParams& params, long long& value, bool& isNull);

    CDeDatabase& m_database;
};
