/*
 * Translates between unit names and codes by scanning one constant table from the top. The CString
 * functions share two finders that return a pointer into that table or null, while the stored-code
 * lookup runs its own scan over the UTF-16 text.
 */
#include "UnitCatalogue.h"

// A name is an optional multiplier (10, 100, 1000) before a base unit; its
// code is the base unit's digit times the multiplier. 1000 exists only for
// m, m2 and m3.
const UnitEntry kUnitCatalogue[kUnitCount] = {
    {"m", "1"},        {"m2", "2"},         {"m3", "3"},         {"10m", "10"},     {"10m2", "20"},
    {"10m3", "30"},    {"100m", "100"},     {"100m2", "200"},    {"100m3", "300"},  {"1000m", "1000"},
    {"1000m2", "2000"}, {"1000m3", "3000"}, {"t", "4"},          {"10t", "40"},     {"100t", "400"},
    {"kg", "5"},       {"10kg", "50"},      {"100kg", "500"},    {"No.", "6"},      {"10No.", "60"},
    {"100No.", "600"},
};

namespace {
const UnitEntry* ByName(const CString& name) {
    for (const UnitEntry& entry : kUnitCatalogue)
        if (name == entry.name) return &entry;
    return nullptr;
}

const UnitEntry* ByCode(const CString& code) {
    for (const UnitEntry& entry : kUnitCatalogue)
        if (code == entry.code) return &entry;
    return nullptr;
}
}  // namespace

bool IsUnitName(const CString& text) { return ByName(text) != nullptr; }

CString UnitCodeFromName(const CString& text) {
    const UnitEntry* entry = ByName(text);
    // The result alone does not tell whether the text was a name: "t" and "4" both give "4".
    return entry ? CString(entry->code) : text;
}

CString UnitNameFromCode(const CString& code) {
    const UnitEntry* entry = ByCode(code);
    return entry ? CString(entry->name) : CString();
}

const char* UnitNameOfStoredCode(std::wstring_view code) {
    for (const UnitEntry& entry : kUnitCatalogue) {
        std::string_view known(entry.code);
        // Equal lengths keep code[i] in range and stop a stored "10" from matching the entry "1"
        // by its first character.
        if (known.size() != code.size()) continue;
        size_t i = 0;
        while (i < known.size() && code[i] == static_cast<unsigned char>(known[i])) ++i;
        // Reached only when no character differed; "20" against "10" stops at i = 0.
        if (i == known.size()) return entry.name;
    }
    return nullptr;
}
