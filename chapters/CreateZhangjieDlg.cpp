#include "CreateZhangjieDlg.h"

#include "../res/resource.h"
#include "../rules/ChapterName.h"

const CRuntimeClass CCreateZhangjieDlg::classCCreateZhangjieDlg = {"CCreateZhangjieDlg", &CDialog::classCDialog};

CCreateZhangjieDlg::CCreateZhangjieDlg(CWnd* owner) : CDialog(IDD_CHAPTER_NAME, owner) {}

void CCreateZhangjieDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CHAPTER_NAME, m_strName);
    DDX_Control(dx, IDC_CHAPTER_NAME, m_editName);
}

BOOL CCreateZhangjieDlg::OnInitDialog() {
    m_editName.Detach();  // each showing has a new window
    CDialog::OnInitDialog();
    // A text refused for its characters comes back as typed; else the prompt.
    if (!HasUnrepresentableText()) m_editName.SetWindowText(kChapterNamePrompt);
    m_editName.SetFocus();
    m_editName.SetSel(0, -1);
    m_editName.ScrollCaret();
    return FALSE;  // the focus is set
}

void CCreateZhangjieDlg::OnOK() { CDialog::OnOK(); }

bool CCreateZhangjieDlg::AskChapterName(CString& name) {
    for (;;) {
        if (DoModal() != IDOK) return false;
        if (IsUsableNewChapterName(m_strName)) break;
    }
    name = m_strName;
    return true;
}
