/*
 * Holds the module-wide state of a small application framework: the one application object, the
 * module handle and the handle resources are loaded from. The application's constructor registers
 * the object, and start-up then fills in the handles and name before calling its initialisation. A
 * scope object switches resource loading to this module and puts the former handle back when it
 * ends.
 */
#include "App.h"

namespace {
CWinApp* g_pApp = nullptr;
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

CWinApp::CWinApp(const char* appName) : m_hInstance(nullptr), m_strAppName(appName) { g_pApp = this; }

CWinApp::~CWinApp() {
    // An object that has since been replaced by a newer one must not unregister it.
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }
HINSTANCE AfxGetInstanceHandle() { return g_hInstance; }
HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : g_hInstance; }
void AfxSetResourceHandle(HINSTANCE instance) { g_hResource = instance; }

BOOL AfxWinInit(HINSTANCE instance) {
    g_hInstance = instance;
    g_hResource = instance;
    if (!g_pApp) return TRUE;
    g_pApp->m_hInstance = instance;
    if (g_pApp->m_strAppName.IsEmpty()) {
        // The module file's stem, as the framework names an application by default.
        char path[MAX_PATH] = {};
        GetModuleFileNameA(instance, path, MAX_PATH - 1);
        CString name(path);
        int slash = -1;
        for (int i = 0; i < name.GetLength(); ++i) {
            // The trail byte of a double-byte character can equal a backslash, so it is skipped.
            if (IsDBCSLeadByte(static_cast<BYTE>(name.GetAt(i)))) { ++i; continue; }
            if (name.GetAt(i) == '\\' || name.GetAt(i) == '/') slash = i;
        }
        name = name.Mid(slash + 1);
        int dot = -1;
        for (int i = 0; i < name.GetLength(); ++i)
            if (name.GetAt(i) == '.') dot = i;
        // The last dot counts: "tool.v2.dll" gives "tool.v2". A name whose only dot comes first is
        // kept whole.
        g_pApp->m_strAppName = dot > 0 ? name.Left(dot) : name;
    }
    return g_pApp->InitInstance();
}

void AfxWinTerm() {
    if (g_pApp) g_pApp->ExitInstance();
}

// Scopes can nest as long as they end in reverse order, since each restores the handle it found.
CModuleStateScope::CModuleStateScope() : m_hPreviousResource(g_hResource) { g_hResource = g_hInstance; }

CModuleStateScope::~CModuleStateScope() { g_hResource = m_hPreviousResource; }

int AfxMessageBox(const char* text, UINT type) {
    const char* caption = g_pApp ? g_pApp->m_strAppName.GetString() : nullptr;
    return ::MessageBoxA(GetActiveWindow(), text, caption, type);
}
