/*
 * Looks up each column by name in its own table, so that callers can index the rows directly.
 */
#include "ContentsColumns.h"

ContentsColumns ContentsColumns::Of(const LibraryContents& contents) {
    auto chapter = [&](const wchar_t* name) { return static_cast<size_t>(contents.chapters.ColumnIndex(name)); };
    auto quota = [&](const wchar_t* name) { return static_cast<size_t>(contents.quotas.ColumnIndex(name)); };
    // The values must follow the declaration order of the struct's members.
    return {chapter(L"sura"), chapter(L"suraname"), quota(L"denumber"), quota(L"fxname"), quota(L"danw"), quota(L"unitcode"), quota(L"sura")};
}
