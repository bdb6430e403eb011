/*
 * Thin wrappers hand the stored HWND to Win32 without checking it for null. The handle is
 * borrowed: Attach overwrites it, Detach gives it up, and neither they nor the destructor destroy
 * the window. Text and messages go through the A functions, so strings are in the ANSI code page.
 */
#pragma once
// A window object holds its HWND and little else; each call sends one message
// or makes one Win32 call.
#include <windows.h>

#include "CString.h"
#include "Object.h"

class CWnd : public CObject {
public:
    CWnd() : m_hWnd(nullptr) {}
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWnd; }
    static const CRuntimeClass classCWnd;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // Accepts a null object, for callers whose window is optional.
    static HWND SafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }
    void Attach(HWND hWnd) { m_hWnd = hWnd; }
    HWND Detach() { HWND h = m_hWnd; m_hWnd = nullptr; return h; }

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    // Returns before the message is handled, so memory that lParam points to must outlive the
    // call.
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    CString GetWindowText() const;
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    // Win32 takes a size where RECT holds edges: left 10 and right 110 give a width of 100.
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE) const {
        ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
    }
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
    HWND SetFocus() const { return ::SetFocus(m_hWnd); }
    // Turning redraw back on does not repaint by itself; the caller still has to invalidate the
    // window.
    void SetRedraw(BOOL redraw) const { SendMessage(WM_SETREDRAW, redraw, 0); }
    int MessageBox(const char* text, const char* caption, UINT type) const {
        return ::MessageBoxA(m_hWnd, text, caption, type);
    }

protected:
    HWND m_hWnd;
};
