#pragma once
// The application object of a module and the module state: the module's
// instance handle and the current resource handle, switched by a scoped object.
#include <windows.h>

#include "CString.h"
#include "Object.h"

class CWinApp : public CObject {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    HINSTANCE m_hInstance;
    CString m_strAppName;  // the default caption of module message boxes
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);

// Called from the module's entry point: records the instance, names the
// application after the module file, runs InitInstance.
BOOL AfxWinInit(HINSTANCE instance);
void AfxWinTerm();

// For the life of the object the module's own instance supplies resources;
// the previous resource handle comes back when it ends.
class CModuleStateScope {
public:
    CModuleStateScope();
    ~CModuleStateScope();
    CModuleStateScope(const CModuleStateScope&) = delete;
    CModuleStateScope& operator=(const CModuleStateScope&) = delete;

private:
    HINSTANCE m_hPreviousResource;
};

// Message box owned by the active window, captioned with the application name.
int AfxMessageBox(const char* text, UINT type = MB_OK);
