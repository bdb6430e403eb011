#pragma once
// Names of the library's two tables and of the columns the module reads by name.
#include "../framework/CString.h"

namespace schema {
constexpr const char kChapterTable[] = "[index]";
constexpr const char kQuotaTable[] = "[ysdek]";

constexpr const char kCode[] = "sura";            // chapter code, both tables
constexpr const char kChapterName[] = "suraname";
constexpr const char kQuotaNumber[] = "denumber";
constexpr const char kQuotaName[] = "fxname";
constexpr const char kQuotaUnit[] = "danw";
constexpr const char kUnitCode[] = "unitcode";

// The tables and columns a file must have for the module to open it.
struct RequiredTable {
    const char* name;   // as the engine names it
    const char* shown;  // as the user is told
    const char* columns[6];  // ending with null
};
constexpr RequiredTable kRequiredTables[] = {
    {"index", kChapterTable, {kCode, kChapterName, nullptr}},
    {"ysdek", kQuotaTable, {kQuotaNumber, kQuotaName, kQuotaUnit, kUnitCode, kCode, nullptr}},
};
}  // namespace schema

// A column name read from the database, written as an identifier that cannot
// change the statement: double quotes, inner quotes doubled.
CString QuoteIdentifier(const CString& name);
