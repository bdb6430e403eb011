#include "ChapterStore.h"

#include <windows.h>

#include "AnsiText.h"
#include "ChapterCode.h"
#include "CodeCondition.h"
#include "LibrarySchema.h"

namespace {
// Rows in row-key order; ORDER BY 1 sorts by the key without knowing its name.
const char kAllChapters[] = "SELECT * FROM [index] ORDER BY 1";
const char kAllCodes[] = "SELECT sura FROM [index]";
const char kStoreChapter[] = "INSERT INTO [index] (sura, suraname) VALUES (?, ?)";
}  // namespace

bool CChapterStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(schema::kChapterTable, name)) return false;
    m_database.m_pRecordset->Close();  // an open statement keeps the file locked for others
    quotedKey = QuoteIdentifier(name);
    return true;
}

bool CChapterStore::SingleInteger(const CString& sql, const SqlParams& params, long long& value, bool& isNull) {
    if (!m_database.Query(sql, params)) return false;
    CRecordset& rows = *m_database.m_pRecordset;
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
    if (!m_database.Query(kAllChapters)) return false;
    CRecordset& found = *m_database.m_pRecordset;
    const int code = found.ColumnIndex(schema::kCode), name = found.ColumnIndex(schema::kChapterName);
    bool readable = true;
    if (code < 0 || name < 0) {
        // Tells which column is missing, as reading it by its name does.
        CString text;
        bool isNull = false;
        readable = found.IsEOF() || (found.GetText(schema::kCode, text, isNull) && found.GetText(schema::kChapterName, text, isNull));
    }
    // One buffer of each kind for every row: reading 100,000 rows should not
    // cost an allocation a field. Names stay UTF-16, as the tree takes them.
    std::wstring wideCode, wideName;
    CAnsiText ansi;
    while (readable && !found.IsEOF()) {
        ChapterRow row;
        row.key = found.GetKey(0);
        bool codeLossy = false;
        if (!found.GetWideText(code, wideCode, row.codeNull) || !found.GetWideText(name, wideName, row.nameNull)) {
            readable = false;
            break;
        }
        row.code = ansi.Convert(wideCode, codeLossy);
        row.nameLossy = !ansi.Fits(wideName);
        rows.Add(std::move(row), wideName);
        readable = found.MoveNext();
    }
    found.Close();
    return readable;
}

bool CChapterStore::CodesInUse(std::vector<CString>& codes) {
    codes.clear();
    if (!m_database.Query(kAllCodes)) return false;
    CRecordset& rows = *m_database.m_pRecordset;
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
    if (!SingleInteger("SELECT 1 FROM [index] WHERE " + quotedKey + " = ? AND " + CodeIs(2), {key, code}, value, isNull))
        return false;
    present = !isNull;
    return true;
}

bool CChapterStore::LocateRow(long long key, const CString& code, long long& now, bool& found) {
    if (!RowHasCode(key, code, found)) return false;
    if (found) {
        now = key;
        return true;
    }
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    if (!m_database.Query("SELECT " + quotedKey + " FROM [index] WHERE " + CodeIs(1) + " LIMIT 2", {code}))
        return false;
    CRecordset& rows = *m_database.m_pRecordset;
    int count = 0;
    bool read = true;
    for (; read && !rows.IsEOF(); read = rows.MoveNext()) {
        if (++count == 1) now = rows.GetKey(0);
    }
    rows.Close();
    found = read && count == 1;
    return read;
}

bool CChapterStore::NextCodedRow(long long key, ChapterRow& row, bool& found) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    CString sql = "SELECT " + quotedKey + ", sura FROM [index] WHERE " + quotedKey +
                  " > ? AND sura IS NOT NULL ORDER BY " + quotedKey + " LIMIT 1";
    if (!m_database.Query(sql, {key})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
    found = !rows.IsEOF();
    bool read = true;
    if (found) {
        row.key = rows.GetKey(0);
        read = rows.GetText(schema::kCode, row.code, row.codeNull);
    }
    rows.Close();
    return read;
}

bool CChapterStore::HasSubChapters(long long key, const CString& code, bool& hasSubChapters) {
    ChapterRow next;
    bool hasNext = false;
    if (!NextCodedRow(key, next, hasNext)) return false;
    // A deeper row right behind it stands under it; anything else after it
    // is a sibling or belongs further up.
    hasSubChapters = hasNext && CodeLevelBySuffix(next.code) > CodeLevelBySuffix(code);
    return true;
}

bool CChapterStore::NameOf(long long key, CString& shown, bool& found) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    if (!m_database.Query("SELECT suraname FROM [index] WHERE " + quotedKey + " = ?", {key})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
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
    if (!m_database.Query("SELECT 1 FROM [ysdek] WHERE " + CodeIs(1) + " LIMIT 1", {code})) return false;
    hasRows = !m_database.m_pRecordset->IsEOF();
    m_database.m_pRecordset->Close();
    return true;
}

bool CChapterStore::LastInsertKey(long long& key) {
    bool isNull = true;
    return SingleInteger("SELECT last_insert_rowid()", {}, key, isNull) && !isNull;
}

bool CChapterStore::Append(const CString& code, const CString& name, long long& key) {
    int changed = 0;
    if (!m_database.m_pConnection || !m_database.m_pConnection->Run(kStoreChapter, {code, name}, &changed)) {
        if (!m_database.m_pConnection) m_database.NoteError("the library is not open");
        return false;
    }
    if (changed != 1) {
        m_database.NoteError("the chapter row was not stored");
        return false;
    }
    return LastInsertKey(key);
}

// The columns of [index] other than the row key, quoted for a statement.
bool CChapterStore::OtherColumns(const CString& rowKey, CString& columns) {
    if (!m_database.Query("SELECT name FROM pragma_table_info(?)", {"index"})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
    columns.Empty();
    bool read = true;
    while (read && !rows.IsEOF()) {
        CString name;
        bool isNull = false;
        read = rows.GetText("name", name, isNull);
        if (read && !isNull && lstrcmpiA(name, rowKey) != 0) {
            if (!columns.IsEmpty()) columns += ", ";
            columns += QuoteIdentifier(name);
        }
        if (read) read = rows.MoveNext();
    }
    rows.Close();
    return read;
}

bool CChapterStore::InsertAfter(long long referenceKey, const CString& code, const CString& name, long long& key) {
    CString rowKey;
    if (!m_database.LearnRowKeyName(schema::kChapterTable, rowKey)) return false;
    m_database.m_pRecordset->Close();
    CString quotedKey = QuoteIdentifier(rowKey), columns;
    if (!OtherColumns(rowKey, columns)) return false;
    long long lastKey = 0;
    bool isNull = true;
    if (!SingleInteger("SELECT MAX(" + quotedKey + ") FROM [index]", {}, lastKey, isNull)) return false;
    if (!Append(code, name, key)) return false;
    if (isNull || lastKey <= referenceKey) return true;

    // The rows behind the reference, copied in key order behind the new row,
    // then the originals removed: both statements must touch the same rows.
    CSqliteConnection& connection = *m_database.m_pConnection;
    SqlParams following = {referenceKey, lastKey};
    CString range = " FROM [index] WHERE " + quotedKey + " > ? AND " + quotedKey + " <= ?";
    int copied = 0, deleted = 0;
    if (!connection.Run("INSERT INTO [index] (" + columns + ") SELECT " + columns + range + " ORDER BY " + quotedKey,
                        following, &copied))
        return false;
    if (!connection.Run("DELETE" + range, following, &deleted)) return false;
    if (copied != deleted) {
        m_database.NoteError("the rows behind the new chapter did not move as a whole");
        return false;
    }
    return true;
}

bool CChapterStore::Rename(long long key, const CString& code, const CString& name, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.m_pConnection->Run(
        "UPDATE [index] SET suraname = ? WHERE " + quotedKey + " = ? AND " + CodeIs(3), {name, key, code}, &changed);
}

bool CChapterStore::Delete(long long key, const CString& code, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.m_pConnection->Run("DELETE FROM [index] WHERE " + quotedKey + " = ? AND " + CodeIs(2),
                                         {key, code}, &changed);
}
