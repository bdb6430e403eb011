// Quarnvale.exe, the desktop program: started without arguments it shows the
// main window; started with a library's path (a file dropped on its icon, a
// file association) it opens that library and ends when its window closes.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>

#include "../framework/App.h"
#include "LauncherDialog.h"
#include "LauncherText.h"
#include "LibraryOpener.h"
#include "ModuleCall.h"
#include "RecentLibraries.h"
#include "resource.h"

namespace {
// COM for the file dialogs, for the life of the program.
class COleScope {
public:
    COleScope() : m_hResult(::OleInitialize(nullptr)) {}
    ~COleScope() {
        if (SUCCEEDED(m_hResult)) ::OleUninitialize();
    }
    COleScope(const COleScope&) = delete;
    COleScope& operator=(const COleScope&) = delete;

private:
    HRESULT m_hResult;
};

// The first argument of the command line, or empty.
std::wstring PathArgument() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring path = arguments && count > 1 ? arguments[1] : L"";
    if (arguments) ::LocalFree(arguments);
    return path;
}

int OpenDirectly(const CModuleCall& module, CRecentLibraries& recent, const std::wstring& path) {
    CLibraryOpener opener(module, nullptr);
    CLibraryOpener::Outcome outcome = opener.Open(path);
    if (outcome.kind != CLibraryOpener::Outcome::Opened) return 1;
    recent.Add(outcome.library);
    recent.Save();
    return 0;
}

int Run() {
    static const INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    COleScope ole;
    CModuleCall module;
    CRecentLibraries recent(CRecentLibraries::UserFile());
    recent.Load();
    std::wstring path = PathArgument();
    if (!path.empty()) return OpenDirectly(module, recent, path);
    if (!module.Found()) {
        AskUser(nullptr, LauncherText(IDS_MODULE_MISSING, {module.ModulePath()}), MB_OK | MB_ICONSTOP);
        return 2;
    }
    CLauncherDialog dialog(module, recent);
    return dialog.DoModal() == -1 ? 2 : 0;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CWinApp app("定额库维护");
    AfxWinInit(instance);
    int code = 2;
    // Nothing may escape into the system's start-up code.
    try {
        code = Run();
    } catch (...) {
        code = 2;
    }
    AfxWinTerm();
    return code;
}
