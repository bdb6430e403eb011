#include "QuotaFieldRules.h"

#include "UnitCatalogue.h"

QuotaFieldFault FirstQuotaFieldFault(const CString& number, const CString& name, const CString& unit, const CString& calcUnit) {
    if (number.IsBlank() || name.IsBlank() || unit.IsBlank() || calcUnit.IsBlank()) return QuotaFieldFault::Empty;
    if (!IsUnitName(calcUnit)) return QuotaFieldFault::UnknownUnit;
    if (NumberTooLong(static_cast<size_t>(number.CharCount()))) return QuotaFieldFault::NumberTooLong;
    if (QuotaUnitTooLong(static_cast<size_t>(unit.CharCount()))) return QuotaFieldFault::UnitTooLong;
    return QuotaFieldFault::None;
}
