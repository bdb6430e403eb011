#include "QuotaStore.h"

#include <cstdlib>
#include <string>

#include "LibrarySchema.h"

namespace {
const char kChapterQuotas[] = "SELECT * FROM [ysdek] WHERE sura = ?";
const char kQuotasByNumber[] = "SELECT * FROM [ysdek] WHERE denumber = ?";
const char kInsertQuota[] = "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)";

// A whole number as its decimal text, as GetWideText gives it, without the
// narrow string that reading it as text would make on the way.
void DecimalText(long long value, std::wstring& text) {
    wchar_t digits[24];
    int count = 0;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    text.clear();
    if (value < 0) text.push_back(L'-');
    while (count > 0) text.push_back(digits[--count]);
}

// The column as UTF-16 text; unit codes are stored as whole numbers.
bool ReadText(const CRecordset& rows, int column, std::wstring& text, bool& isNull) {
    long long value = 0;
    if (!rows.GetInteger(column, value)) return rows.GetWideText(column, text, isNull);
    isNull = false;
    DecimalText(value, text);
    return true;
}

}  // namespace

bool CQuotaStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(schema::kQuotaTable, name)) return false;
    m_database.m_pRecordset->Close();
    quotedKey = QuoteIdentifier(name);
    return true;
}

bool CQuotaStore::LoadChapter(const CString& chapterCode, CQuotaRows& rows) {
    rows.Clear();
    if (!m_database.Query(kChapterQuotas, {chapterCode})) return false;
    CRecordset& found = *m_database.m_pRecordset;
    int number = found.ColumnIndex(schema::kQuotaNumber), name = found.ColumnIndex(schema::kQuotaName);
    int unit = found.ColumnIndex(schema::kQuotaUnit), unitCode = found.ColumnIndex(schema::kUnitCode);
    bool readable = number >= 0 && name >= 0 && unit >= 0 && unitCode >= 0;
    if (!readable) m_database.NoteError("the quota table lacks a column");
    const int columns[CQuotaRows::kFieldCount] = {number, name, unit, unitCode};
    // One buffer a field, reused for every row: the rows copy the texts into
    // their own buffer.
    std::wstring wide[CQuotaRows::kFieldCount];
    CString keyText;
    while (readable && !found.IsEOF()) {
        long long key = 0;
        bool keyNull = false, anyNull = false;
        // The key as a number when it is one, else as its text reads.
        if (!found.GetInteger(0, key)) {
            readable = found.GetText(0, keyText, keyNull);
            key = _atoi64(keyText);
        }
        for (int f = 0; readable && f < CQuotaRows::kFieldCount; ++f) {
            bool isNull = false;
            readable = ReadText(found, columns[f], wide[f], isNull);
            anyNull = anyNull || isNull;
        }
        if (!readable) break;
        if (!keyNull && !anyNull) {
            const std::wstring_view fields[CQuotaRows::kFieldCount] = {wide[0], wide[1], wide[2], wide[3]};
            rows.Append(key, fields);
        }
        readable = found.MoveNext();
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

bool CQuotaStore::Update(long long key, const CString& chapterCode, const QuotaChange& change, int& changed) {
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
    params.push_back(key);
    params.push_back(chapterCode);
    return m_database.m_pConnection->Run("UPDATE [ysdek] SET " + sets + " WHERE " + quotedKey + " = ? AND sura = ?",
                                         params, &changed);
}

bool CQuotaStore::Delete(long long key, const CString& chapterCode, int& changed) {
    CString quotedKey;
    if (!RowKey(quotedKey)) return false;
    return m_database.m_pConnection->Run("DELETE FROM [ysdek] WHERE " + quotedKey + " = ? AND sura = ?",
                                         {key, chapterCode}, &changed);
}
