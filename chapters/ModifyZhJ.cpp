#include "ModifyZhJ.h"

#include "../res/resource.h"

const CRuntimeClass CModifyZhJ::classCModifyZhJ = {"CModifyZhJ", &CDialog::classCDialog};

CModifyZhJ::CModifyZhJ(CWnd* parent) : CDialog(IDD_CHAPTER_RENAME, parent) {}

void CModifyZhJ::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CHAPTER_NAME, m_strName);
    DDX_Control(dx, IDC_CHAPTER_NAME, m_editName);
}

BOOL CModifyZhJ::OnInitDialog() {
    m_editName.Detach();  // each showing has a new window
    CDialog::OnInitDialog();
    // A text refused for its characters is already back as typed.
    if (!HasUnrepresentableText()) m_editName.SetWindowText(m_strName);
    m_editName.SetSel(0, -1);
    m_editName.ScrollCaret();
    m_editName.SetFocus();
    return FALSE;  // the focus is set
}
