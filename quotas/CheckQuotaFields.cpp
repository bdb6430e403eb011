#include "CheckQuotaFields.h"

#include "DeDataDlg.h"

const char kAddBadUnitMessage[] = "计算单位不合法,\n请使用下拉菜单中的单位！";
const char kEditBadUnitMessage[] = "计算单位不合法,请使用\n下拉菜单中的单位！";

bool CheckQuotaFields(const CDeDataDlg& dialog, const char* badUnitMessage, CString& message) {
    switch (FirstQuotaFieldFault(dialog.m_denumber, dialog.m_fxname, dialog.m_danw, dialog.m_calcunit)) {
    case QuotaFieldFault::None: return true;
    case QuotaFieldFault::Empty: message = "有编辑项为空！"; break;
    case QuotaFieldFault::UnknownUnit: message = badUnitMessage; break;
    case QuotaFieldFault::NumberTooLong: message = "定额编号不能超过9个字！"; break;
    case QuotaFieldFault::UnitTooLong: message = "定额单位不能超过8个字！"; break;
    }
    return false;
}
