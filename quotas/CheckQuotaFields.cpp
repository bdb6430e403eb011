#include "CheckQuotaFields.h"

#include "DeDataDlg.h"

const char kAddBadUnitMessage[] = "计算单位不合法,\n请使用下拉菜单中的单位！";
const char kEditBadUnitMessage[] = "计算单位不合法,请使用\n下拉菜单中的单位！";
const char kHasSubChapterMessage[] = "该章节下有下一级子章节,\n不能增加定额!";
const char kDuplicateNumberMessage[] = "定额编号重复！";

bool CheckQuotaFields(const CDeDataDlg& dialog, const char* badUnitMessage, CString& message) {
    if (dialog.m_denumber.IsBlank() || dialog.m_fxname.IsBlank() || dialog.m_danw.IsBlank() || dialog.m_calcunit.IsBlank())
        message = "有编辑项为空！";
    else if (!dialog.HasUnitName())
        message = badUnitMessage;
    else if (dialog.m_denumber.CharCount() > kMaxNumberChars)
        message = "定额编号不能超过9个字！";
    else if (dialog.m_danw.CharCount() > kMaxQuotaUnitChars)
        message = "定额单位不能超过8个字！";
    else
        return true;
    return false;
}
