#include "LibrarySearch.h"

#include "FindFolding.h"
#include "LibrarySchema.h"
#include "QuotaColumns.h"

namespace {
const char kChaptersNamed[] = "SELECT * FROM [index] WHERE qv_holds(suraname, ?1) ORDER BY 1";
const char kQuotasHolding[] = "SELECT * FROM [ysdek] WHERE qv_holds(denumber, ?1) OR qv_holds(fxname, ?1)";
}  // namespace

bool CLibrarySearch::Find(std::wstring_view text, LibraryMatches& found) {
    found.chapterCodes.clear();
    found.quotas.clear();
    if (text.empty()) return true;
    const CSqlValue folded(FoldForFind(text));
    return FindChapters(folded, found.chapterCodes) && FindQuotas(folded, found.quotas);
}

// By their codes: the code names a chapter, while an ordered insertion gives
// the rows behind it new keys.
bool CLibrarySearch::FindChapters(const CSqlValue& folded, std::vector<CString>& codes) {
    if (!m_database.Query(kChaptersNamed, {folded})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
    bool readable = true;
    for (; readable && !rows.IsEOF(); readable = rows.MoveNext()) {
        CString code;
        bool isNull = false;
        readable = rows.GetText(schema::kCode, code, isNull);
        if (readable && !isNull) codes.push_back(code);
    }
    rows.Close();
    return readable;
}

bool CLibrarySearch::FindQuotas(const CSqlValue& folded, std::vector<FoundQuota>& quotas) {
    if (!m_database.Query(kQuotasHolding, {folded})) return false;
    CRecordset& rows = *m_database.m_pRecordset;
    CQuotaColumns columns;
    const int code = rows.ColumnIndex(schema::kCode);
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
        if (!columns.ReadComplete(rows, quota.key, fields)) continue;
        // An item without a chapter code belongs to no chapter; it is told as such.
        rows.GetTextView(code, chapter, codeNull, codeDigits);
        quota.number = CString::FromUtf16(fields[QuotaRow::Number].data(), static_cast<int>(fields[QuotaRow::Number].size()));
        quota.chapterCode = CString::FromUtf16(chapter.data(), static_cast<int>(chapter.size()));
        quotas.push_back(std::move(quota));
    }
    rows.Close();
    return readable;
}
