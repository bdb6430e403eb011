#pragma once
// Data exchange between dialog members and controls.
#include <windows.h>

#include "CString.h"

class CWnd;
class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, CWnd* window, BOOL saveAndValidate)
        : m_pDialog(dialog), m_pDlgWnd(window), m_bSaveAndValidate(saveAndValidate) {}
    HWND ControlHandle(int id) const;

    CDialog* m_pDialog;
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Edit text with a string member. A typed text that the ANSI code page cannot
// hold arrives with '?' in the member; the dialog keeps the text as typed
// (HasUnrepresentableText), and shows it again while the member is unchanged.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Combo box: to the control, the first item that begins with the text (case
// ignored) is selected, else the text goes into the edit field; from the
// control, the edit field's text.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// Binds a wrapper to the dialog item, no value exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
