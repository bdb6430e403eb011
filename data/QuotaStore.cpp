#include "QuotaStore.h"

#include <cstdlib>

#include "CodeCondition.h"
#include "LibrarySchema.h"
#include "QuotaColumns.h"

namespace {
const char kQuotasByNumber[] = "SELECT * FROM [ysdek] WHERE denumber = ?";
const char kInsertQuota[] = "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)";
}  // namespace

bool CQuotaStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(schema::kQuotaTable, name)) return false;
    m_database.m_pRecordset->Close();
    quotedKey = QuoteIdentifier(name);
    return true;
}

bool CQuotaStore::LoadChapter(const CString& chapterCode, CQuotaRows& rows) {
    return ReadRows("SELECT * FROM [ysdek] WHERE " + CodeIs(1), {chapterCode}, rows);
}

bool CQuotaStore::LoadRow(long long key, const CString& chapterCode, CQuotaRows& rows) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return ReadRows("SELECT * FROM [ysdek] WHERE " + quotedKey + " = ? AND " + CodeIs(2), {key, chapterCode}, rows);
}

// The texts go from SQLite's own UTF-16 into the rows' buffer, without a
// copy or an allocation a field.
bool CQuotaStore::ReadRows(const CString& sql, const SqlParams& params, CQuotaRows& rows) {
    rows.Clear();
    if (!m_database.Query(sql, params)) return false;
    CRecordset& found = *m_database.m_pRecordset;
    CQuotaColumns columns;
    if (!columns.Locate(found, m_database)) {
        found.Close();
        return false;
    }
    bool readable = true;
    for (; readable && !found.IsEOF(); readable = found.MoveNext()) {
        long long key = 0;
        std::wstring_view fields[CQuotaRows::kFieldCount];
        if (columns.ReadComplete(found, key, fields)) rows.Append(key, fields);
    }
    found.Close();
    return readable;
}

bool CQuotaStore::FindQuota(const CString& number, QuotaRecord& record) {
    if (!m_database.Query(kQuotasByNumber, {number})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
    bool readable = true;
    while (readable && !rows.IsEOF()) {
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
    CSqliteConnection* connection = m_database.m_pConnection.get();
    if (!connection) {
        m_database.NoteError("the library is not open");
        return false;
    }
    int changed = 0;
    if (!connection->Run(kInsertQuota, {number, name, unit, unitCode, chapterCode}, &changed)) return false;
    if (changed != 1) {
        m_database.NoteError("the quota row was not stored");
        return false;
    }
    if (!m_database.Query("SELECT last_insert_rowid() AS k")) return false;
    CString text;
    bool isNull = true;
    m_database.m_pRecordset->GetText(0, text, isNull);
    m_database.m_pRecordset->Close();
    key = _atoi64(text);
    return !isNull;
}

bool CQuotaStore::Update(long long key, const CString& chapterCode, const QuotaShown& shown, const QuotaChange& change,
                         int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    CString sets;
    SqlParams params;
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
    CString where = " WHERE " + quotedKey + " = ?";
    params.push_back(key);
    const char* const columns[QuotaRow::FieldCount] = {schema::kQuotaNumber, schema::kQuotaName, schema::kQuotaUnit,
                                                       schema::kUnitCode};
    for (int field = 0; field < QuotaRow::FieldCount; ++field) {
        where += CString(" AND CAST(") + columns[field] + " AS TEXT) IS ?";
        params.push_back(CSqlValue(shown.fields[field]));
    }
    params.push_back(chapterCode);
    where += " AND " + CodeIs(static_cast<int>(params.size()));
    return m_database.m_pConnection->Run("UPDATE [ysdek] SET " + sets + where, params, &changed);
}

bool CQuotaStore::Delete(long long key, const CString& chapterCode, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.m_pConnection->Run("DELETE FROM [ysdek] WHERE " + quotedKey + " = ? AND " + CodeIs(2),
                                         {key, chapterCode}, &changed);
}
