#include "DataExchange.h"

#include "Wnd.h"

HWND CDataExchange::ControlHandle(int id) const { return ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id); }

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    CWnd control(dx->ControlHandle(id));
    if (dx->m_bSaveAndValidate) value = control.GetWindowText();
    else control.SetWindowText(value);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    CWnd combo(dx->ControlHandle(id));
    if (dx->m_bSaveAndValidate) {
        value = combo.GetWindowText();
    } else if (value.IsEmpty()) {
        combo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
        combo.SetWindowText("");
    } else if (combo.SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        combo.SetWindowText(value);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!control.GetSafeHwnd()) control.Attach(dx->ControlHandle(id));
}
