#pragma once
// The host framework library's window object, as far as its layout goes: a
// vtable, the command-target members of its base, then the window handle and
// the window's own members. Compiled only by clang for i686-pc-windows-msvc.

struct HWND__;

class CObject {
public:
    virtual const void* GetRuntimeClass() const { return nullptr; }
    virtual ~CObject() {}
};

class CCmdTarget : public CObject {
public:
    long m_dwRef = 1;
    void* m_pOuterUnknown = nullptr;
    unsigned long m_xInnerUnknown = 0;
    struct XInterface {
        const void* m_vtbl = nullptr;
    } m_xDispatch;
    int m_bResultExpected = 1;
    XInterface m_xConnPtContainer;
};

class CWnd : public CCmdTarget {
public:
    explicit CWnd(HWND__* window) : m_hWnd(window) {}
    HWND__* m_hWnd;
    HWND__* m_hWndOwner = nullptr;
    unsigned m_nFlags = 0;
    void* m_pfnSuper = nullptr;
    int m_nModalResult = 0;
    void* m_pDropTarget = nullptr;
    void* m_pCtrlCont = nullptr;
    void* m_pCtrlSite = nullptr;
};
