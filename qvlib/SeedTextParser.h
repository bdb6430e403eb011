#pragma once
// Reads the readable text (see CSeedTextWriter) into rows for a new library.
// Chapter lines without a code in brackets get one from their place, as in
// demo/seed.txt; those with one keep it.
#include <string>

#include "../rules/LibraryFile.h"

class CSeedTextParser {
public:
    // Rows in the columns of CLibraryCreator (row key NULL: numbered when
    // stored). False with "line N: reason" for text that cannot be read.
    static bool Parse(const std::string& utf8, LibraryContents& contents, std::wstring& error);
};
