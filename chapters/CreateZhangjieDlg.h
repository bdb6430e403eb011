#pragma once
// "编辑章节": asks for the name of a new chapter.
#include "../framework/Controls.h"
#include "../framework/Dialog.h"

class CCreateZhangjieDlg : public CDialog {
public:
    // Owned by the window that asks, active or not: it stays disabled while
    // the dialog is open, so no other command starts and nothing is read
    // again under the command, which holds the tree's items meanwhile.
    explicit CCreateZhangjieDlg(CWnd* owner);
    const CRuntimeClass* GetRuntimeClass() const override { return &classCCreateZhangjieDlg; }
    static const CRuntimeClass classCCreateZhangjieDlg;

    // Shows the dialog until the user confirms a usable name (true, the name
    // exactly as typed) or cancels (false). A name that is empty, only ASCII
    // spaces or the prompt itself brings the dialog back without a message.
    bool AskChapterName(CString& name);

    CString m_strName;
    CEdit m_editName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
