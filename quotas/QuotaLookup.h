#pragma once
// Looking quota rows up by their number.
#include "../framework/CString.h"

class CDeDatabase;
class QuotaRecord;

// Like CDeDatabase::FindQuota, but only among the rows of one chapter: the
// row that the list of that chapter shows. False when the look-up fails.
bool FindQuotaInChapter(CDeDatabase& database, const CString& number, const CString& chapterCode, QuotaRecord& record);
