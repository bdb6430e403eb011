#include "QuotaLookup.h"

#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"
#include "QuotaRecord.h"

namespace {
const char kQuotasByNumber[] = "SELECT * FROM [ysdek] WHERE denumber = ?";
const char kQuotasByNumberInChapter[] = "SELECT * FROM [ysdek] WHERE denumber = ? AND sura = ?";

// Walks the found rows; the last complete one (no NULL among the five texts)
// ends up in the record. False when reading fails.
bool KeepLastCompleteRow(CRecordset& rows, QuotaRecord& record) {
    bool readable = true;
    while (!rows.IsEOF()) {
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
        if (!rows.MoveNext()) {
            readable = false;
            break;
        }
    }
    rows.Close();
    return readable;
}

bool Find(CDeDatabase& database, const char* sql, const SqlParams& params, QuotaRecord& record) {
    if (!database.m_pRecordset) return false;  // the library is not open
    if (!database.Query(sql, params)) return false;
    return KeepLastCompleteRow(*database.m_pRecordset, record);
}
}  // namespace

// True when the look-up ran, found or not; a failure is not "not found", so
// that a number is never taken as free because the database could not say.
bool CDeDatabase::FindQuota(const CString& number, QuotaRecord& record) {
    return Find(*this, kQuotasByNumber, {number}, record);
}

bool FindQuotaInChapter(CDeDatabase& database, const CString& number, const CString& chapterCode, QuotaRecord& record) {
    return Find(database, kQuotasByNumberInChapter, {number, chapterCode}, record);
}
