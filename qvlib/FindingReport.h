#pragma once
// Findings of a check as lines for the user, or as JSON for other tools.
#include <string>
#include <vector>

#include "../rules/LibraryChecker.h"

class CFindingReport {
public:
    // One line per finding with its table and row key, then a summary line.
    static std::wstring Text(const std::vector<Finding>& findings);
    // {"library": ..., "count": N, "findings": [{"table", "key", "kind", "message"}]}, UTF-8.
    static std::string Json(const std::wstring& library, const std::vector<Finding>& findings);
};
