#include "QuotaStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sqlite3.h"

#include "LibrarySchema.h"

namespace {
const char kChapterQuotas[] = "SELECT * FROM [ysdek] WHERE sura = ?";
const char kQuotasByNumber[] = "SELECT * FROM [ysdek] WHERE denumber = ?";
const char kInsertQuota[] = "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)";

// A whole number as its decimal text, as the recordset reads it.
std::wstring_view DecimalText(long long value, wchar_t (&buffer)[32]) {
    wchar_t* end = buffer + 32;
    wchar_t* start = end;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do {
        *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--start = L'-';
    return std::wstring_view(start, static_cast<size_t>(end - start));
}

// A real number as the recordset reads it: whole values without a fraction.
std::wstring_view RealText(double value, wchar_t (&buffer)[32]) {
    char narrow[32];
    int length = std::floor(value) == value && std::fabs(value) < 1e15 ? snprintf(narrow, sizeof narrow, "%.0f", value)
                                                                         : snprintf(narrow, sizeof narrow, "%.15g", value);
    length = length < 0 ? 0 : std::min(length, 31);
    for (int i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(narrow[i]);
    return std::wstring_view(buffer, static_cast<size_t>(length));
}

// The row key: the number when it is one, else what its text reads as.
long long KeyOf(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, 0);
    case SQLITE_FLOAT: {
        wchar_t buffer[32];
        std::wstring_view text = RealText(sqlite3_column_double(statement, 0), buffer);
        return _wtoi64(std::wstring(text).c_str());
    }
    default: {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        return text ? _atoi64(reinterpret_cast<const char*>(text)) : 0;
    }
    }
}

// A column as UTF-16 text: stored text as SQLite gives it (valid until the
// next step), numbers written into `buffer`.
std::wstring_view FieldText(sqlite3_stmt* statement, int column, int type, wchar_t (&buffer)[32]) {
    if (type == SQLITE_INTEGER) return DecimalText(sqlite3_column_int64(statement, column), buffer);
    if (type == SQLITE_FLOAT) return RealText(sqlite3_column_double(statement, column), buffer);
    const wchar_t* text = static_cast<const wchar_t*>(sqlite3_column_text16(statement, column));
    size_t units = static_cast<size_t>(sqlite3_column_bytes16(statement, column)) / sizeof(wchar_t);
    return text ? std::wstring_view(text, units) : std::wstring_view();
}

int ColumnNamed(sqlite3_stmt* statement, const char* name) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const char* column = sqlite3_column_name(statement, i);
        if (column && sqlite3_stricmp(column, name) == 0) return i;
    }
    return -1;
}
}  // namespace

bool CQuotaStore::RowKey(CString& quotedKey) {
    CString name;
    if (!m_database.LearnRowKeyName(schema::kQuotaTable, name)) return false;
    m_database.m_pRecordset->Close();
    quotedKey = QuoteIdentifier(name);
    return true;
}

// Read straight from the statement into the rows: the texts go from SQLite's
// own UTF-16 into the rows' buffer, with one look at each value's type.
bool CQuotaStore::LoadChapter(const CString& chapterCode, CQuotaRows& rows) {
    rows.Clear();
    if (m_database.m_pRecordset) m_database.m_pRecordset->Close();
    CSqliteConnection* connection = m_database.m_pConnection.get();
    if (!connection) {
        m_database.NoteError("the library is not open");
        return false;
    }
    StatementHandle statement = connection->Prepare(kChapterQuotas, {chapterCode});
    if (!statement) return false;
    sqlite3_stmt* found = statement.get();
    const int columns[CQuotaRows::kFieldCount] = {
        ColumnNamed(found, schema::kQuotaNumber), ColumnNamed(found, schema::kQuotaName),
        ColumnNamed(found, schema::kQuotaUnit), ColumnNamed(found, schema::kUnitCode)};
    for (int column : columns) {
        if (column < 0) {
            m_database.NoteError("the quota table lacks a column");
            return false;
        }
    }
    wchar_t numbers[CQuotaRows::kFieldCount][32];
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(found)) == SQLITE_ROW) {
        // A NULL in the key or any of the four texts leaves the row out.
        int types[CQuotaRows::kFieldCount];
        bool complete = sqlite3_column_type(found, 0) != SQLITE_NULL;
        for (int f = 0; complete && f < CQuotaRows::kFieldCount; ++f) {
            types[f] = sqlite3_column_type(found, columns[f]);
            complete = types[f] != SQLITE_NULL;
        }
        if (!complete) continue;
        const long long key = KeyOf(found);  // before the texts, whose pointers stay valid from here on
        const std::wstring_view fields[CQuotaRows::kFieldCount] = {
            FieldText(found, columns[0], types[0], numbers[0]), FieldText(found, columns[1], types[1], numbers[1]),
            FieldText(found, columns[2], types[2], numbers[2]), FieldText(found, columns[3], types[3], numbers[3])};
        rows.Append(key, fields);
    }
    if (rc == SQLITE_DONE) return true;
    connection->NoteError();
    return false;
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
