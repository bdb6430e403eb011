#pragma once
// A library as the readable text that demo/seed.txt uses: chapters, sections
// and sub-sections by indentation, each with its code in brackets, quota items
// as "- number | name | unit | calculation unit" under their chapter. The
// chapters keep their stored order; each item comes under the first line of
// its chapter, wherever it was stored, in stored order among its chapter's;
// items whose code no chapter carries follow an "@ code" line at the end. Texts that blanks, separators or NULL would
// blur are written in double quotes with backslash escapes; NULL is \N; a
// calculation unit that is not in the catalogue is written as # and its value.
#include <string>

#include "../rules/LibraryFile.h"

class CSeedTextWriter {
public:
    static std::string Write(const LibraryContents& contents);  // UTF-8
};
