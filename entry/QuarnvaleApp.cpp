// The module's application object and entry point.
#include <windows.h>

#include "../framework/App.h"

namespace {
class CQuarnvaleApp : public CWinApp {
public:
    BOOL InitInstance() override { return CWinApp::InitInstance(); }
};

// Constructed with the module's other static objects, before DllMain's body runs, so AfxWinInit
// already finds it registered.
CQuarnvaleApp theApp;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(instance);
        // FALSE from InitInstance passes through here and makes the loading of the DLL fail.
        return AfxWinInit(instance);
    }
    if (reason == DLL_PROCESS_DETACH) AfxWinTerm();
    return TRUE;
}
