#include "DataExchange.h"

#include "Dialog.h"
#include "Wnd.h"

HWND CDataExchange::ControlHandle(int id) const { return ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id); }

namespace {
// The control's text as the control holds it, in UTF-16: converted to the
// ANSI code page here, and kept by the dialog when a character is lost.
CString SavedText(CDataExchange* dx, int id, HWND control) {
    int length = ::GetWindowTextLengthW(control);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    length = ::GetWindowTextW(control, &wide[0], length + 1);
    wide.resize(static_cast<size_t>(length > 0 ? length : 0));
    bool lossy = false;
    CString text = CString::FromUtf16(wide.c_str(), static_cast<int>(wide.size()), lossy);
    if (lossy) dx->m_pDialog->KeepUnrepresentableText(id, wide, text);
    return text;
}

// Puts back a text the code page could not hold when the member still holds
// what it was converted to; true when it did.
bool RestoreTypedText(CDataExchange* dx, int id, HWND control, const CString& value) {
    const std::wstring* typed = dx->m_pDialog->UnrepresentableText(id, value);
    if (!typed) return false;
    ::SetWindowTextW(control, typed->c_str());
    return true;
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND handle = dx->ControlHandle(id);
    CWnd control(handle);
    if (dx->m_bSaveAndValidate) value = SavedText(dx, id, handle);
    else if (!RestoreTypedText(dx, id, handle, value)) control.SetWindowText(value);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    CWnd combo(dx->ControlHandle(id));
    if (dx->m_bSaveAndValidate) {
        value = SavedText(dx, id, combo.GetSafeHwnd());
    } else if (RestoreTypedText(dx, id, combo.GetSafeHwnd(), value)) {
        // as typed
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
