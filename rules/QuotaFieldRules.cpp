/*
 * Tests the fields of a quota item in a fixed order and words the first fault for the user; later
 * faults show only once the earlier ones are mended.
 */
#include "QuotaFieldRules.h"

#include "UnitCatalogue.h"

QuotaFieldFault FirstQuotaFieldFault(const CString& number, const CString& name, const CString& unit, const CString& calcUnit) {
    // Comes first, so that a blank calculation unit is reported as empty and not as unknown.
    if (number.IsBlank() || name.IsBlank() || unit.IsBlank() || calcUnit.IsBlank()) return QuotaFieldFault::Empty;
    if (!IsUnitName(calcUnit)) return QuotaFieldFault::UnknownUnit;
    // Counts characters, not bytes: nine Chinese characters take 18 bytes in GBK and still pass.
    if (NumberTooLong(static_cast<size_t>(number.CharCount()))) return QuotaFieldFault::NumberTooLong;
    if (QuotaUnitTooLong(static_cast<size_t>(unit.CharCount()))) return QuotaFieldFault::UnitTooLong;
    return QuotaFieldFault::None;
}

const char kAddBadUnitMessage[] = "计算单位不合法,\n请使用下拉菜单中的单位！";
const char kEditBadUnitMessage[] = "计算单位不合法,请使用\n下拉菜单中的单位！";
const char kDuplicateNumberMessage[] = "定额编号重复！";

bool QuotaFieldsKeepRules(const CString& number, const CString& name, const CString& unit, const CString& calcUnit,
                          const char* badUnitMessage, CString& message) {
    switch (FirstQuotaFieldFault(number, name, unit, calcUnit)) {
    // The caller's message is left as it was.
    case QuotaFieldFault::None: return true;
    case QuotaFieldFault::Empty: message = "有编辑项为空！"; break;
    case QuotaFieldFault::UnknownUnit: message = badUnitMessage; break;
    case QuotaFieldFault::NumberTooLong: message = "定额编号不能超过9个字！"; break;
    case QuotaFieldFault::UnitTooLong: message = "定额单位不能超过8个字！"; break;
    }
    return false;
}
