#pragma once
// The 21 calculation units and their codes. The library stores a unit by its
// code in [ysdek].unitcode; the user sees and picks it by name. Names and
// codes are compared exactly, byte for byte: no case folding, no trimming,
// codes are never parsed as numbers.
#include <string_view>

#include "../framework/CString.h"

struct UnitEntry {
    const char* name;
    const char* code;
};

// In the order the edit dialog's combo boxes list them.
constexpr int kUnitCount = 21;
extern const UnitEntry kUnitCatalogue[kUnitCount];

bool IsUnitName(const CString& text);
// The code of a unit name; a text that is not a name comes back unchanged.
CString UnitCodeFromName(const CString& text);
// The name of a unit code; a text that is not a code gives the empty text.
CString UnitNameFromCode(const CString& code);
// The same for a code as stored (UTF-16), compared in place; null when the
// text is not a code. The codes and names are ASCII, so a code with any
// other character names no unit.
const char* UnitNameOfStoredCode(std::wstring_view code);
