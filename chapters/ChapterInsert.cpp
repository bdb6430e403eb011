// Storing a chapter row right behind another in the stored order.
//
// The rows after the reference row move behind the new row: they are copied,
// in key order and with every column but the row key, to the end of the
// table, and the originals are deleted. All of it is one transaction, so the
// table ends up either fully changed or as it was.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "../entry/DatabaseErrorMessage.h"
#include "ChapterRows.h"
#include "ItemCodeTable.h"

namespace {
// The columns of [index] other than the row key, quoted for a statement.
bool ReadOtherColumns(CDeDatabase& database, const CString& rowKey, CString& columns) {
    if (!database.Query("SELECT name FROM pragma_table_info(?)", {"index"})) return false;
    CRecordset& rows = *database.m_pRecordset;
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

// The key of the reference row (its code's first row) and the greatest key of
// the table. A reference code without a row is an error.
bool ReadKeys(CDeDatabase& database, const CString& key, const CString& code, long long& referenceKey, long long& lastKey) {
    CString sql = "SELECT (SELECT MIN(" + key + ") FROM [index] WHERE sura = ?) AS reference, (SELECT MAX(" + key +
                  ") FROM [index]) AS last";
    if (!database.Query(sql, {code})) return false;
    CRecordset& rows = *database.m_pRecordset;
    CString reference, last;
    bool referenceNull = true, lastNull = true;
    bool read = rows.GetText("reference", reference, referenceNull) && rows.GetText("last", last, lastNull);
    rows.Close();
    if (!read) return false;
    if (referenceNull || lastNull) {
        database.m_pConnection->NoteError("the chapter row " + code + " is not in the table");
        return false;
    }
    referenceKey = _strtoi64(reference, nullptr, 10);
    lastKey = _strtoi64(last, nullptr, 10);
    return true;
}

// Undoes the outer transaction and shows why it failed.
bool Fail(CDeDatabase& database, bool inTransaction) {
    CString error = database.LastError();
    if (inTransaction) database.RollbackTrans();
    database.m_pConnection->NoteError(error);
    ShowDatabaseError();
    return false;
}
}  // namespace

bool CDeDatabase::InsertChapterAfter(unsigned reference, const CString& code, const CString& name) {
    if (!m_pConnection) {
        NoConnection();
        ShowDatabaseError();
        return false;
    }
    if (!BeginTrans()) return Fail(*this, false);

    CString rowKey, columns;
    long long referenceKey = 0, lastKey = 0;
    if (!LearnRowKeyName(schema::kChapterTable, rowKey)) return Fail(*this, true);
    m_pRecordset->Close();
    CString key = QuoteIdentifier(rowKey);
    if (!ReadOtherColumns(*this, rowKey, columns)) return Fail(*this, true);
    if (!ReadKeys(*this, key, ItemCodeTable.CodeAt(reference), referenceKey, lastKey)) return Fail(*this, true);

    if (!StoreChapterRow(*this, code, name)) return Fail(*this, true);
    if (lastKey > referenceKey) {
        SqlParams following = {referenceKey, lastKey};
        CString range = " FROM [index] WHERE " + key + " > ? AND " + key + " <= ?";
        if (!Execute("INSERT INTO [index] (" + columns + ") SELECT " + columns + range + " ORDER BY " + key, following))
            return Fail(*this, true);
        if (!Execute("DELETE" + range, following)) return Fail(*this, true);
    }
    if (!CommitTrans()) return Fail(*this, false);
    return true;
}
