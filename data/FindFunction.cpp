/*
 * Makes the folded search callable from SQL: SQLite passes two values to Holds, which views both
 * as UTF-16 and answers with 1 or 0.
 */
#include "FindFunction.h"

#include <string_view>

#include "FindFolding.h"
#include "sqlite3.h"

namespace {
std::wstring_view TextOf(sqlite3_value* value) {
    // Asked for before the byte count, since this call may convert the value and so change its
    // size.
    const wchar_t* text = static_cast<const wchar_t*>(sqlite3_value_text16(value));
    if (!text) return std::wstring_view();
    return std::wstring_view(text, static_cast<size_t>(sqlite3_value_bytes16(value)) / sizeof(wchar_t));
}

void Holds(sqlite3_context* context, int, sqlite3_value** values) {
    // Answering 0 instead of NULL keeps a negated condition true for such rows.
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, HoldsFolded(TextOf(values[0]), TextOf(values[1])) ? 1 : 0);
}
}  // namespace

bool RegisterFindFunction(sqlite3* db) {
    return sqlite3_create_function16(db, L"qv_holds", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &Holds, nullptr,
                                     nullptr) == SQLITE_OK;
}
