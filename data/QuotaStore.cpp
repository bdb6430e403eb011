/*
 * Builds the quota statements from the dialect's table name, quoting and comparisons, and runs
 * them through the database session. Reads by chapter or key share ReadRows, which fills a
 * CQuotaRows through CQuotaColumns. Statements that address one row first learn the key column's
 * name through RowKey and give up if that fails. Update also compares the stored texts with those
 * shown, so its change count tells whether the row still matched.
 */
#include "QuotaStore.h"

#include <cstdlib>

#include "LibrarySchema.h"
#include "QuotaColumns.h"

// A column name cannot be bound as a parameter, so it is quoted for pasting into the statement.
bool CQuotaStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(Table(), name)) return false;
    quotedKey = m_database.Dialect().Quote(name);
    return true;
}

CString CQuotaStore::Table() const { return m_database.Dialect().QuotaTable(); }

bool CQuotaStore::LoadChapter(const CString& chapterCode, CQuotaRows& rows) {
    return ReadRows("SELECT * FROM " + Table() + " WHERE " + m_database.Dialect().CodeIs(1), {chapterCode}, rows);
}

bool CQuotaStore::LoadRow(long long key, const CString& chapterCode, CQuotaRows& rows) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    // CodeIs is told the place of its parameter: the key is bound first, so the chapter code is
    // number 2.
    return ReadRows("SELECT * FROM " + Table() + " WHERE " + quotedKey + " = ? AND " + m_database.Dialect().CodeIs(2), {key, chapterCode},
                    rows);
}

// The texts go from the engine's own UTF-16 into the rows' buffer, without a
// copy or an allocation a field.
bool CQuotaStore::ReadRows(const CString& sql, const SqlParams& params, CQuotaRows& rows) {
    // Cleared before the query runs, so a failed load does not leave the previous chapter's rows
    // behind.
    rows.Clear();
    CRecordset found;
    if (!m_database.OpenRecordset(&found, sql, params)) return false;
    CQuotaColumns columns;
    if (!columns.Locate(found, m_database)) {
        found.Close();
        return false;
    }
    bool readable = true;
    // MoveNext also returns true on reaching the end, so IsEOF ends the loop and `readable` turns
    // false only on a failed read. The rows read before such a failure stay in `rows`; the caller
    // must heed the result.
    for (; readable && !found.IsEOF(); readable = found.MoveNext()) {
        long long key = 0;
        std::wstring_view fields[CQuotaRows::kFieldCount];
        if (columns.ReadComplete(found, key, fields)) rows.Append(key, fields);
    }
    found.Close();
    return readable;
}

bool CQuotaStore::FindQuota(const CString& number, QuotaRecord& record) {
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, "SELECT * FROM " + Table() + " WHERE denumber = ?", {number})) return false;
    bool readable = true;
    while (readable && !rows.IsEOF()) {
        // A fresh record for each row keeps a partly read or incomplete one out of the caller's
        // record.
        QuotaRecord row;
        bool keyNull = false, numberNull = false, nameNull = false, unitNull = false, codeNull = false;
        if (!rows.GetText(0, row.m_strRowKey, keyNull) ||
            !rows.GetText(schema::kQuotaNumber, row.m_strNumber, numberNull) ||
            !rows.GetText(schema::kQuotaName, row.m_strName, nameNull) ||
            !rows.GetText(schema::kQuotaUnit, row.m_strUnit, unitNull) ||
            !rows.GetText(schema::kUnitCode, row.m_strUnitCode, codeNull)) {
            readable = false;
            break;
        }
        // Each complete match overwrites the one before, which is how the last one wins. If a
        // later read fails, `record` may already hold an earlier match.
        if (!keyNull && !numberNull && !nameNull && !unitNull && !codeNull) {
            record.m_strRowKey = row.m_strRowKey;
            record.m_strNumber = row.m_strNumber;
            record.m_strName = row.m_strName;
            record.m_strUnit = row.m_strUnit;
            record.m_strUnitCode = row.m_strUnitCode;
        }
        readable = rows.MoveNext();
    }
    rows.Close();
    return readable;
}

bool CQuotaStore::Insert(const CString& number, const CString& name, const CString& unit, long long unitCode,
                         const CString& chapterCode, long long& key) {
    // The values are bound by position and must keep the order of the column list.
    return m_database.InsertRow(Table(), "INSERT INTO " + Table() + "(denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)",
                                {number, name, unit, unitCode, chapterCode}, "the quota row was not stored", key);
}

// Parameters must be pushed in the order their marks appear in the text: new values, key, the four
// shown texts, chapter code. Changing only the name gives name 1, key 2, shown texts 3 to 6 and
// code 7.
bool CQuotaStore::Update(long long key, const CString& chapterCode, const QuotaShown& shown, const QuotaChange& change,
                         int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    CString sets;
    SqlParams params;
    // Adds a column and its value together, so marks and parameters stay in step; the comma is
    // written from the second column on.
    auto set = [&](const char* column, const CSqlValue& value) {
        if (!sets.IsEmpty()) sets += ", ";
        sets += CString(column) + " = ?";
        params.push_back(value);
    };
    if (change.number) set(schema::kQuotaNumber, *change.number);
    if (change.name) set(schema::kQuotaName, *change.name);
    if (change.unit) set(schema::kQuotaUnit, *change.unit);
    if (change.unitCode) set(schema::kUnitCode, *change.unitCode);
    // With nothing to write the statement still tells whether the row is there.
    if (sets.IsEmpty()) sets = "denumber = denumber";
    // The row must still hold every text the window showed: a change made
    // by another program since is not overwritten.
    const CSqlDialect& dialect = m_database.Dialect();
    CString where = " WHERE " + quotedKey + " = ?";
    params.push_back(key);
    const char* const columns[QuotaRow::FieldCount] = {schema::kQuotaNumber, schema::kQuotaName, schema::kQuotaUnit,
                                                       schema::kUnitCode};
    for (int field = 0; field < QuotaRow::FieldCount; ++field) {
        where += " AND " + dialect.SameValue(dialect.AsText(columns[field]), "?");
        params.push_back(CSqlValue(shown.fields[field]));
    }
    // Pushed before CodeIs is called, so that params.size() is the code's own position.
    params.push_back(chapterCode);
    where += " AND " + dialect.CodeIs(static_cast<int>(params.size()));
    return m_database.Run("UPDATE " + Table() + " SET " + sets + where, params, &changed);
}

bool CQuotaStore::Delete(long long key, const CString& chapterCode, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.Run("DELETE FROM " + Table() + " WHERE " + quotedKey + " = ? AND " + m_database.Dialect().CodeIs(2),
                          {key, chapterCode}, &changed);
}
