/*
 * Reads window text through the ANSI API; a zero length or a failed read gives an empty string.
 */
#include "Wnd.h"

const CRuntimeClass CWnd::classCWnd = {"CWnd", &CObject::classCObject};

CString CWnd::GetWindowText() const {
    CString text;
    int length = ::GetWindowTextLengthA(m_hWnd);
    if (length > 0) {
        char* buffer = text.GetBuffer(length);
        // The size passed counts the terminating NUL, while the returned count does not.
        int copied = ::GetWindowTextA(m_hWnd, buffer, length + 1);
        text.ReleaseBuffer(copied > 0 ? copied : 0);
    }
    return text;
}
