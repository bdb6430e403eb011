#pragma once
// Modal dialogs from templates in the current resource module.
//
// The dialog runs its own modal loop so that PreTranslateMessage sees every
// message, keys included, before the dialog manager does. The window is
// subclassed from the moment it is created, so even the size message sent
// during creation reaches the object. Messages arrive through a few virtual
// hooks (init, command, notify, message); everything else goes to the
// dialog manager's default.
//
// The window, its loop and its subclass are Unicode: typed characters reach
// the controls in UTF-16, and the controls send the W notifications. Texts
// stay GBK in CString and are converted at the data exchange.
#include <windows.h>

#include <map>
#include <string>

#include "DataExchange.h"
#include "Wnd.h"

class CDialog : public CWnd {
public:
    CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDialog; }
    static const CRuntimeClass classCDialog;

    // Returns IDOK, IDCANCEL, whatever EndDialog was given, or -1 when the
    // window cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL PreTranslateMessage(MSG* msg);

    // Whether the last exchange from the controls met a text that the ANSI
    // code page cannot hold (an emoji, a rare character).
    bool HasUnrepresentableText() const;
    // Used by the data exchange: the text as typed, kept with what it became.
    void KeepUnrepresentableText(int id, const std::wstring& typed, const CString& converted);
    const std::wstring* UnrepresentableText(int id, const CString& converted) const;

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Any message before the hooks above; return TRUE when handled.
    virtual BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window procedure's default for a message the dialog handles itself.
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    CWnd* m_pParentWnd;

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void FillInitialData();
    void RunModalLoop();
    // The enabled dialog of ours whose window holds this one, or null.
    static CDialog* OfTarget(HWND target);
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK NullDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

    UINT m_nTemplateId;
    HINSTANCE m_hResource;
    WNDPROC m_pfnSuper;
    bool m_bEnded;
    int m_nResult;
    struct TypedText {
        std::wstring typed;
        CString converted;
        bool current;  // seen in the latest exchange from the controls
    };
    std::map<int, TypedText> m_typedTexts;
};
