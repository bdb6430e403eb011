/*
 * Judges by the next coded row in the store whether a chapter has sub-chapters; on a failed lookup
 * it returns false and leaves hasSubChapters unchanged.
 */
#include "StoredSubChapters.h"

#include "ChapterCode.h"

const char kQuotaChapterGetsNoSubChapter[] = "存在定额的章节下,不能创建子章节!";
const char kHasSubChapterMessage[] = "该章节下有下一级子章节,\n不能增加定额!";

bool HasStoredSubChapters(CChapterStore& store, long long key, const CString& code, bool& hasSubChapters) {
    ChapterRow next;
    bool hasNext = false;
    if (!store.NextCodedRow(key, next, hasNext)) return false;
    hasSubChapters = hasNext && HasSubChapterBehind(code, next.code);
    return true;
}
