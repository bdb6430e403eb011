#pragma once
// The rules a quota item's fields keep, as the edit dialog enforces them and
// the library check reports them: no field blank, a calculation unit named in
// the catalogue, the number and the quota unit within their lengths.
// Lengths count characters.
#include "../framework/CString.h"

constexpr int kMaxNumberChars = 9;
constexpr int kMaxQuotaUnitChars = 8;

enum class QuotaFieldFault { None, Empty, UnknownUnit, NumberTooLong, UnitTooLong };

// The first rule the fields break, in the dialog's order; calcUnit is the unit's name.
QuotaFieldFault FirstQuotaFieldFault(const CString& number, const CString& name, const CString& unit, const CString& calcUnit);
inline bool NumberTooLong(size_t chars) { return chars > static_cast<size_t>(kMaxNumberChars); }
inline bool QuotaUnitTooLong(size_t chars) { return chars > static_cast<size_t>(kMaxQuotaUnitChars); }

// The check of the calculation unit words its message per command: add breaks
// the line in one place, copy and modify in another.
extern const char kAddBadUnitMessage[];
extern const char kEditBadUnitMessage[];
// A quota number is new to the whole library.
extern const char kDuplicateNumberMessage[];

// False with the message of the first rule the fields break.
bool QuotaFieldsKeepRules(const CString& number, const CString& name, const CString& unit, const CString& calcUnit,
                          const char* badUnitMessage, CString& message);
