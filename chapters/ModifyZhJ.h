/*
 * The caller puts the current name in m_strName before showing the dialog, since OnInitDialog
 * copies it into the edit box fully selected.
 */
#pragma once
// "修改章节": edits the name of an existing chapter.
#include "../framework/Controls.h"
#include "../framework/Dialog.h"

class CModifyZhJ : public CDialog {
public:
    explicit CModifyZhJ(CWnd* parent);
    const CRuntimeClass* GetRuntimeClass() const override { return &classCModifyZhJ; }
    static const CRuntimeClass classCModifyZhJ;

    CString m_strName;
    CEdit m_editName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};
