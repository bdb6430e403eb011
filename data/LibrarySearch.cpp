/*
 * Folds the searched text once and looks it up in two passes, the chapters first and then the
 * quota items, each over one recordset. Where the dialect has a find function, the WHERE clause
 * picks the rows; otherwise the whole table is read and HoldsFolded compares each row here. A
 * first pass that fails skips the second, so after false `found` may hold part of the matches and
 * is no answer.
 */
#include "LibrarySearch.h"

#include <algorithm>
#include <utility>

#include "FindFolding.h"
#include "LibrarySchema.h"
#include "QuotaColumns.h"

bool CLibrarySearch::Find(std::wstring_view text, LibraryMatches& found, bool everyText) {
    found.chapterCodes.clear();
    found.quotas.clear();
    // Both lists are cleared before this test, so an empty text also drops the matches of an
    // earlier search.
    if (text.empty()) return true;
    const CSqlValue folded(FoldForFind(text));
    return FindChapters(folded, found.chapterCodes) && FindQuotas(folded, found.quotas, everyText);
}

// By their codes: the code names a chapter, while an ordered insertion gives
// the rows behind it new keys.
bool CLibrarySearch::FindChapters(const CSqlValue& folded, std::vector<CString>& codes) {
    // Where the engine has no qv_holds, every row is read and compared here.
    const CSqlDialect& dialect = m_database.Dialect();
    const bool inSql = dialect.HasFindFunction();
    CString sql = "SELECT * FROM " + dialect.ChapterTable();
    CRecordset rows;
    if (!m_database.OpenRecordset(&rows, inSql ? sql + " WHERE qv_holds(suraname, ?1) ORDER BY 1" : sql + dialect.InKeyOrder(),
                                  inSql ? SqlParams{folded} : SqlParams{}))
        return false;
    const int name = rows.ColumnIndex(schema::kChapterName);
    std::vector<std::pair<long long, CString>> named;
    CRecordset::Digits digits;
    bool readable = true;
    // What MoveNext returns decides whether the loop goes on, and a false from it becomes the
    // result of the look-up.
    for (; readable && !rows.IsEOF(); readable = rows.MoveNext()) {
        if (!inSql) {
            std::wstring_view text;
            bool nameNull = false;
            if (name < 0 || !rows.GetTextView(name, text, nameNull, digits)) return false;
            // A chapter without a name matches nothing.
            if (nameNull || !HoldsFolded(text, folded.GetWideText())) continue;
        }
        CString code;
        bool isNull = false;
        readable = rows.GetText(schema::kCode, code, isNull);
        // The key is kept beside the code only for the ordering below; a chapter without a code
        // cannot be named to the caller and is left out.
        if (readable && !isNull) named.emplace_back(rows.GetKey(0), code);
    }
    rows.Close();
    auto byKey = [](const std::pair<long long, CString>& a, const std::pair<long long, CString>& b) { return a.first < b.first; };
    // Rows that came in key order, such as 3, 7, 9, cost one pass and no sort. Rows with equal
    // keys stay as they were read.
    if (!std::is_sorted(named.begin(), named.end(), byKey)) std::stable_sort(named.begin(), named.end(), byKey);
    for (auto& entry : named) codes.push_back(entry.second);
    return readable;
}

bool CLibrarySearch::FindQuotas(const CSqlValue& folded, std::vector<FoundQuota>& quotas, bool everyText) {
    const CSqlDialect& dialect = m_database.Dialect();
    const bool inSql = dialect.HasFindFunction();
    CString sql = "SELECT * FROM " + dialect.QuotaTable();
    CRecordset rows;
    // The one bound value serves both places of ?1, so a row is found by its number or its name
    // and comes only once even if both hold the text.
    if (!m_database.OpenRecordset(&rows, inSql ? sql + " WHERE qv_holds(denumber, ?1) OR qv_holds(fxname, ?1)" : sql,
                                  inSql ? SqlParams{folded} : SqlParams{}))
        return false;
    CQuotaColumns columns;
    const int code = rows.ColumnIndex(schema::kCode);
    // The columns are looked up once, before the loop, so a table without them fails even when it
    // has no rows.
    if (!columns.Locate(rows, m_database) || code < 0) {
        if (code < 0) m_database.NoteError("the quota table lacks a column");
        rows.Close();
        return false;
    }
    CRecordset::Digits codeDigits;
    bool readable = true;
    for (; readable && !rows.IsEOF(); readable = rows.MoveNext()) {
        FoundQuota quota;
        std::wstring_view fields[QuotaRow::FieldCount], chapter;
        bool codeNull = false;
        // An incomplete row is passed over, not an error; the key and the field views are filled
        // here for the code below.
        if (!columns.ReadComplete(rows, quota.key, fields)) continue;
        if (!inSql && !HoldsFolded(fields[QuotaRow::Number], folded.GetWideText()) &&
            !HoldsFolded(fields[QuotaRow::Name], folded.GetWideText()))
            continue;
        // An item without a chapter code belongs to no chapter; it is told as such.
        rows.GetTextView(code, chapter, codeNull, codeDigits);
        // The views own no text, so what is kept is copied before the recordset moves on.
        quota.number = CString::FromUtf16(fields[QuotaRow::Number].data(), static_cast<int>(fields[QuotaRow::Number].size()));
        quota.chapterCode = CString::FromUtf16(chapter.data(), static_cast<int>(chapter.size()));
        // Without `everyText` the match ends here, which spares three copies for each item found.
        if (!everyText) {
            quotas.push_back(std::move(quota));
            continue;
        }
        quota.name = CString::FromUtf16(fields[QuotaRow::Name].data(), static_cast<int>(fields[QuotaRow::Name].size()));
        quota.unit = CString::FromUtf16(fields[QuotaRow::Unit].data(), static_cast<int>(fields[QuotaRow::Unit].size()));
        quota.unitCode = CString::FromUtf16(fields[QuotaRow::UnitCode].data(), static_cast<int>(fields[QuotaRow::UnitCode].size()));
        quotas.push_back(std::move(quota));
    }
    rows.Close();
    return readable;
}
