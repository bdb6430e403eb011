#pragma once
// Where the columns the tools write out stand in a library's two tables:
// the chapter's code and name, and each item's number, name, unit, unit code
// and chapter code. The library was opened by its opening check, which
// requires them.
#include <cstddef>

#include "../rules/LibraryFile.h"

struct ContentsColumns {
    size_t chapterCode, chapterName;
    size_t quotaNumber, quotaName, quotaUnit, quotaUnitCode, quotaChapter;

    static ContentsColumns Of(const LibraryContents& contents);
};
