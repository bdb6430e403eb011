/*
 * Turns chapter operations into SQL built from the dialect's quoted names and bound values, and
 * reads the answers through a recordset. Statements that address a row by key first learn the key
 * column's name, so a failure there ends the operation before anything changes. The key alone
 * carries the order, so an insertion in the middle gives the rows behind it new keys, and a key
 * held from an earlier load can go stale. LocateRow therefore finds the present key from the code,
 * and Rename and Delete match key and code together.
 */
#include "ChapterStore.h"

#include <windows.h>

#include "AnsiText.h"
#include <algorithm>

#include "LibrarySchema.h"

bool CChapterStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(Table(), name)) return false;
    quotedKey = m_database.Dialect().Quote(name);
    return true;
}

CString CChapterStore::Table() const { return m_database.Dialect().ChapterTable(); }

// An empty result and a NULL both leave value untouched and isNull true, so MAX over an empty
// table and SELECT 1 without a match read alike.
bool CChapterStore::SingleInteger(const CString& sql, const SqlParams& params, long long& value, bool& isNull) {
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, sql, params)) return false;
    isNull = true;
    if (!rows.IsEOF()) {
        CString text;
        rows.GetText(0, text, isNull);
        if (!isNull) value = _atoi64(text);
    }
    rows.Close();
    return true;
}

bool CChapterStore::LoadRows(ChapterRows& rows) {
    rows.Clear();
    // Rows in row-key order: the order that carries the hierarchy.
    CRecordset found;
    if (!m_database.OpenRecordset(&found, "SELECT * FROM " + Table() + m_database.Dialect().InKeyOrder())) return false;
    const int code = found.ColumnIndex(schema::kCode), name = found.ColumnIndex(schema::kChapterName);
    bool readable = true;
    if (code < 0 || name < 0) {
        // Tells which column is missing, as reading it by its name does.
        CString text;
        bool isNull = false;
        // An empty table loads as no rows even when a column is missing, since no value is read
        // from it.
        readable = found.IsEOF() || (found.GetText(schema::kCode, text, isNull) && found.GetText(schema::kChapterName, text, isNull));
    }
    // The values are read where the engine holds them: only what is kept is
    // copied, names straight into the rows' one buffer, still UTF-16.
    std::wstring_view wideCode, wideName;
    CRecordset::Digits codeDigits, nameDigits;
    CAnsiText ansi;
    while (readable && !found.IsEOF()) {
        ChapterRow row;
        row.key = found.GetKey(0);
        if (!found.GetTextView(code, wideCode, row.codeNull, codeDigits) || !found.GetTextView(name, wideName, row.nameNull, nameDigits)) {
            readable = false;
            break;
        }
        // Both views are copied out before MoveNext, which may replace the values they look into.
        row.code = ansi.Convert(wideCode);
        rows.Add(std::move(row), wideName);
        readable = found.MoveNext();
    }
    found.Close();
    // A driver that parses no ORDER BY gives them in its own order.
    auto byKey = [](const ChapterRow& a, const ChapterRow& b) { return a.key < b.key; };
    // The check spares the sort when the engine already gave the order. Rows with equal keys keep
    // their order of arrival, and the names stay where they are, since each row carries its own
    // offset into the buffer.
    if (readable && !std::is_sorted(rows.rows.begin(), rows.rows.end(), byKey)) std::stable_sort(rows.rows.begin(), rows.rows.end(), byKey);
    return readable;
}

// Repeated codes are kept. After a failure the list may be partly filled, so use it only on a true
// result.
bool CChapterStore::CodesInUse(std::vector<CString>& codes) {
    codes.clear();
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, "SELECT sura FROM " + Table())) return false;
    bool read = true;
    while (read && !rows.IsEOF()) {
        CString code;
        bool isNull = false;
        read = rows.GetText(schema::kCode, code, isNull);
        if (read && !isNull) codes.push_back(code);
        if (read) read = rows.MoveNext();
    }
    rows.Close();
    return read;
}

bool CChapterStore::RowHasCode(long long key, const CString& code, bool& present) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    long long value = 0;
    bool isNull = true;
    // The constant 1 makes a match a non-NULL value, so isNull alone tells whether the row exists.
    if (!SingleInteger("SELECT 1 FROM " + Table() + " WHERE " + quotedKey + " = ? AND " + m_database.Dialect().CodeIs(2), {key, code}, value, isNull))
        return false;
    present = !isNull;
    return true;
}

bool CChapterStore::LocateRow(long long key, const CString& code, long long& now, bool& found) {
    if (m_database.IsRemote()) return LocateRowAtOnce(key, code, now, found);
    if (!RowHasCode(key, code, found)) return false;
    if (found) {
        now = key;
        return true;
    }
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    const CSqlDialect& dialect = m_database.Dialect();
    std::vector<long long> keys;
    // Two rows are enough to prove the code ambiguous. When key 7 no longer carries it, {12} gives
    // now = 12, while {12, 15} gives found = false with a true result, because the look-up itself
    // worked.
    if (!ReadKeys(dialect.Limited(quotedKey + " FROM " + Table() + " WHERE " + dialect.CodeIs(1), 2), {code}, keys)) return false;
    found = keys.size() == 1;
    if (found) now = keys[0];
    return true;
}

// A server's chapter code is indexed, and a statement costs a round trip:
// the rows that carry the code in one, the held row first.
bool CChapterStore::LocateRowAtOnce(long long key, const CString& code, long long& now, bool& found) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    const CSqlDialect& dialect = m_database.Dialect();
    std::vector<long long> keys;
    if (!ReadKeys(dialect.Limited(quotedKey + " FROM " + Table() + " WHERE " + dialect.CodeIs(1) + " ORDER BY CASE WHEN " + quotedKey +
                                      " = ? THEN 0 ELSE 1 END",
                                  2),
                  {code, key}, keys))
        return false;
    // The held row sorts first, so a second row with the same code does no harm: for key 7, {7,
    // 12} gives 7, {9} gives 9, and {9, 12} is ambiguous and gives found = false.
    found = keys.size() == 1 || (keys.size() > 1 && keys[0] == key);
    if (found) now = keys[0];
    return true;
}

bool CChapterStore::ReadKeys(const CString& sql, const SqlParams& params, std::vector<long long>& keys) {
    keys.clear();
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, sql, params)) return false;
    bool read = true;
    for (; read && !rows.IsEOF(); read = rows.MoveNext()) keys.push_back(rows.GetKey(0));
    rows.Close();
    return read;
}

// Fills only key, code and codeNull of row, not its name fields. With no coded row behind the key,
// row is untouched, found is false and the result is still true.
bool CChapterStore::NextCodedRow(long long key, ChapterRow& row, bool& found) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    CString sql = m_database.Dialect().Limited(quotedKey + ", sura FROM " + Table() + " WHERE " + quotedKey +
                                                   " > ? AND sura IS NOT NULL ORDER BY " + quotedKey, 1);
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, sql, {key})) return false;
    found = !rows.IsEOF();
    bool read = true;
    if (found) {
        row.key = rows.GetKey(0);
        read = rows.GetText(schema::kCode, row.code, row.codeNull);
    }
    rows.Close();
    return read;
}

bool CChapterStore::NameOf(long long key, CString& shown, bool& found) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, "SELECT suraname FROM " + Table() + " WHERE " + quotedKey + " = ?", {key})) return false;
    found = !rows.IsEOF();
    bool read = true;
    if (found) {
        std::wstring wide;
        bool isNull = false, lossy = false;
        read = rows.GetWideText(0, wide, isNull);
        CAnsiText ansi;
        if (read) shown = isNull ? CString() : CString(ansi.Convert(wide, lossy));
    }
    rows.Close();
    return read;
}

bool CChapterStore::HasQuotaRows(const CString& code, bool& hasRows) {
    const CSqlDialect& dialect = m_database.Dialect();
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, dialect.Limited("1 FROM " + dialect.QuotaTable() + " WHERE " + dialect.CodeIs(1), 1), {code}))
        return false;
    hasRows = !rows.IsEOF();
    return true;
}

bool CChapterStore::Append(const CString& code, const CString& name, long long& key) {
    return m_database.InsertRow(Table(), "INSERT INTO " + Table() + " (sura, suraname) VALUES (?, ?)", {code, name},
                                "the chapter row was not stored", key);
}

// The columns of [index] other than the row key, quoted for a statement.
bool CChapterStore::OtherColumns(const CString& rowKey, CString& columns) {
    std::vector<CString> names;
    if (!m_database.ColumnNames("index", names)) return false;
    columns.Empty();
    for (const CString& name : names) {
        // The key stays out of the list so that copied rows are given new keys instead of
        // repeating those of the originals, which are still in the table.
        if (lstrcmpiA(name, rowKey) == 0) continue;
        if (!columns.IsEmpty()) columns += ", ";
        columns += m_database.Dialect().Quote(name);
    }
    return true;
}

bool CChapterStore::InsertAfter(long long referenceKey, const CString& code, const CString& name, long long& key) {
    CString rowKey;
    if (!m_database.LearnRowKeyName(Table(), rowKey)) return false;
    // The copy below relies on an INSERT from an ordered SELECT numbering its rows in that order;
    // where that does not hold, the keys are computed instead.
    if (!m_database.Dialect().NumbersCopiesInOrder()) return InsertWithOwnKeys(referenceKey, rowKey, code, name, key);
    CString quotedKey = m_database.Dialect().Quote(rowKey), columns;
    if (!OtherColumns(rowKey, columns)) return false;
    long long lastKey = 0;
    bool isNull = true;
    // Read before the append, so that the range ends at the last old row and takes in neither the
    // new row nor the copies.
    if (!SingleInteger("SELECT MAX(" + quotedKey + ") FROM " + Table(), {}, lastKey, isNull)) return false;
    if (isNull || lastKey <= referenceKey) return Append(code, name, key);
    // With rows 1 to 5 and reference 3, lastKey is 5. If the new row gets 6, rows 4 and 5 are
    // copied to 7 and 8 and then deleted, leaving 1, 2, 3, 6, 7, 8.
    if (!Append(code, name, key)) return false;

    // The rows behind the reference, copied in key order behind the new row,
    // then the originals removed: both statements must touch the same rows.
    SqlParams following = {referenceKey, lastKey};
    CString range = " FROM " + Table() + " WHERE " + quotedKey + " > ? AND " + quotedKey + " <= ?";
    int copied = 0, deleted = 0;
    if (!m_database.Run("INSERT INTO " + Table() + " (" + columns + ") SELECT " + columns + range + " ORDER BY " + quotedKey,
                        following, &copied))
        return false;
    if (!m_database.Run("DELETE" + range, following, &deleted)) return false;
    // Both statements have run by now, so the caller has to roll back to undo them.
    if (copied != deleted) {
        m_database.NoteError("the rows behind the new chapter did not move as a whole");
        return false;
    }
    return true;
}

// The rows behind the reference move past the largest key, keeping their
// order, and the new row takes the key right behind the reference: keys the
// module gives, not a sequence, so the stored order is exactly the tree's.
// The key right behind the reference is free: a row there has moved, and
// behind the last row there is none. One round trip for the three.
bool CChapterStore::InsertWithOwnKeys(long long referenceKey, const CString& rowKey, const CString& code, const CString& name,
                                      long long& key) {
    const CSqlDialect& dialect = m_database.Dialect();
    CString quotedKey = dialect.Quote(rowKey);
    key = referenceKey + 1;
    // A moved key becomes key + largest + 1 - reference, at least two past the old largest, so it
    // meets no key still in use. With reference 3 and rows up to 5, row 4 goes to 7, row 5 to 8,
    // and the new row takes 4.
    std::vector<SqlStep> steps = {
        {"UPDATE " + Table() + " SET " + quotedKey + " = " + quotedKey + " + (SELECT MAX(" + quotedKey + ") FROM " + Table() +
             ") + 1 - ? WHERE " + quotedKey + " > ?",
         {referenceKey, referenceKey}},
        {"INSERT INTO " + Table() + " (" + quotedKey + ", sura, suraname) VALUES (?, ?, ?)", {key, code, name}}};
    CString counter = dialect.KeyCounterPastLargest(Table(), quotedKey);
    // Runs last, once the move and the insert have settled the largest key; an empty text means
    // there is no such step.
    if (!counter.IsEmpty()) steps.push_back({counter, {Table(), rowKey}});
    std::vector<int> changed;
    if (!m_database.RunInTurn(steps, changed)) return false;
    // Index 1 is the insert. The update's count is not tested, since zero is right when the
    // reference is the last row.
    if (changed[1] != 1) {
        m_database.NoteError("the chapter row was not stored");
        return false;
    }
    return true;
}

// A true result with changed at 0 means that no row has both this key and this code, for example
// after an insertion moved it.
bool CChapterStore::Rename(long long key, const CString& code, const CString& name, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.Run("UPDATE " + Table() + " SET suraname = ? WHERE " + quotedKey + " = ? AND " + m_database.Dialect().CodeIs(3),
                          {name, key, code}, &changed);
}

// Quota rows that refer to the code are not looked at here; HasQuotaRows answers that separately.
bool CChapterStore::Delete(long long key, const CString& code, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.Run("DELETE FROM " + Table() + " WHERE " + quotedKey + " = ? AND " + m_database.Dialect().CodeIs(2),
                          {key, code}, &changed);
}
