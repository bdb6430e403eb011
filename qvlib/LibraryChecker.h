#pragma once
// Finds where a library breaks the rules the window relies on. Reads only.
#include <string>
#include <vector>

#include "LibraryFile.h"

struct Finding {
    std::wstring table;    // index or ysdek
    std::wstring key;      // the row key, as text
    std::string kind;      // a stable name for other tools, e.g. "duplicate-code"
    std::wstring message;  // for the user
};

class CLibraryChecker {
public:
    // Every finding, [index] rows first, each table in stored order.
    static std::vector<Finding> Check(const LibraryContents& contents);
};
