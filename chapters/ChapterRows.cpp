/*
 * Reads and writes chapter rows in [index] and looks for a chapter's quota rows in [ysdek], both
 * matched by the code in sura. The two reading functions share the session's m_pRecordset and
 * close it after a successful query, so a caller must not be in the middle of reading from it.
 */
#include "ChapterRows.h"

#include "../data/DeDatabase.h"
#include "../data/LibrarySchema.h"

const char kAllQuotaColumnsOfChapter[] = "SELECT * FROM [ysdek] WHERE sura = ?";
const char kQuotaNumbersOfChapter[] = "SELECT denumber FROM [ysdek] WHERE sura = ?";

bool ReadChapterCodes(CDeDatabase& database, std::vector<CString>& codes) {
    codes.clear();
    if (!database.Query("SELECT sura FROM [index]")) return false;
    CRecordset& rows = *database.m_pRecordset;
    bool read = true;
    // When a row can't be read the loop ends with false, and codes keeps what was read up to
    // there; it is complete only on true.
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

bool ChapterHasQuotaRows(CDeDatabase& database, const char* quotaQuery, const CString& code, bool& hasRows) {
    // On failure hasRows keeps the caller's value, so the result must be checked first.
    if (!database.Query(quotaQuery, {code})) return false;
    hasRows = !database.m_pRecordset->IsEOF();
    // Closed at once: an open statement would keep the file locked for other programs.
    database.m_pRecordset->Close();
    return true;
}

bool StoreChapterRow(CDeDatabase& database, const CString& code, const CString& name) {
    return database.Execute("INSERT INTO [index] (sura, suraname) VALUES (?, ?)", {code, name});
}

bool RenameChapterRows(CDeDatabase& database, const CString& code, const CString& name) {
    return database.Execute("UPDATE [index] SET suraname = ? WHERE sura = ?", {name, code});
}

bool DeleteChapterRows(CDeDatabase& database, const CString& code) {
    return database.Execute("DELETE FROM [index] WHERE sura = ?", {code});
}

