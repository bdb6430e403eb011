#include "StoredSubChapters.h"

#include "ChapterCode.h"

bool HasStoredSubChapters(CChapterStore& store, long long key, const CString& code, bool& hasSubChapters) {
    ChapterRow next;
    bool hasNext = false;
    if (!store.NextCodedRow(key, next, hasNext)) return false;
    hasSubChapters = hasNext && HasSubChapterBehind(code, next.code);
    return true;
}
