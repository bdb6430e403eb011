#include "CreatTool.h"

#include <memory>

#include "../data/AccessLibraryReader.h"
#include "../data/LibraryCheck.h"
#include "../framework/App.h"
#include "../framework/FileFind.h"
#include "DeDialog.h"
#include "LibraryBackup.h"
#include "LibraryName.h"
#include "LibraryOpenMessage.h"
#include "ServerLibraryLogin.h"

namespace {
// A team's library on a server, named by dir\定额库\name.dsn: opened with
// the login's password, shown, and backed up as an SQLite copy on close.
bool ShowServerLibrary(const CString& dsnPath, const CString& name, CString& dir, CWnd* parent) {
    CModuleStateScope moduleState;  // the login dialog is the module's too
    CServerLibraryLogin login;
    std::unique_ptr<CDbConnection> server = login.Open(dsnPath, parent);
    if (!server) return false;
    std::unique_ptr<CDeDialog> dialog(new CDeDialog(dsnPath, dir, parent, std::move(server)));
    INT_PTR result = dialog->DoModal();
    dialog.reset();
    if (result == IDCANCEL) {
        CString error;
        std::unique_ptr<CDbConnection> copying = login.Reconnect(error);
        BackUpServerLibrary(copying.get(), name, dir, CWnd::SafeHwnd(parent));
    }
    return result == IDCANCEL || result == IDOK;
}
}  // namespace

CreatTool::CreatTool() {}
CreatTool::~CreatTool() {}

bool CreatTool::Creat(CString& name, CString& /*reserved*/, CString& dir, CWnd* parent) {
    if (name == "") return false;
    HWND owner = CWnd::SafeHwnd(parent);
    if (!IsPlainLibraryName(name)) {
        ::MessageBoxA(owner, "系统中无此定额库！", "提示", MB_OK);
        return false;
    }
    CString path = LibraryPathOf(dir, name);
    // Before anything is opened: a device would be opened as if it were the
    // file, and a path too long for the system's calls is not missing.
    CString refusal = LibraryPathRefusal(path, dir, name);
    if (!refusal.IsEmpty()) {
        ::MessageBoxA(owner, refusal, "提示", MB_OK | MB_ICONSTOP);
        return false;
    }
    CFileFind finder;
    if (!finder.FindFile(path)) {
        CString dsnPath = ServerAddressPathOf(dir, name);
        if (finder.FindFile(dsnPath)) {
            finder.Close();
            return ShowServerLibrary(dsnPath, name, dir, parent);
        }
        ::MessageBoxA(owner, "系统中无此定额库！", "提示", MB_OK);
        return false;
    }
    finder.Close();
    // A file the window could not work with is refused here, before a window
    // shows it as empty and before a backup copies it.
    LibraryVerdict verdict = CheckLibraryFile(path);
    // An Access library is read where it lies, through its ODBC driver, and
    // shown; the file is never written.
    std::unique_ptr<CDbConnection> access;
    if (verdict.kind == LibraryVerdict::AccessFile) {
        CString error;
        access = ReadAccessLibrary(path, error);
        if (!access) {
            ShowAccessRefusal(owner, path, error);
            return false;
        }
    } else if (verdict.kind != LibraryVerdict::Usable) {
        ShowOpeningRefusal(owner, path, verdict);
        return false;
    }

    CModuleStateScope moduleState;
    bool isAccess = access != nullptr;
    std::unique_ptr<CDeDialog> dialog(isAccess ? new CDeDialog(path, dir, parent, std::move(access))
                                               : new CDeDialog(path, dir, parent));
    // -1: the window could not be made, or could not read the library.
    // Either way nothing was shown as the library: no backup, and the caller
    // is told.
    INT_PTR result = dialog->DoModal();
    if (result == IDCANCEL) {
        if (isAccess) BackUpAccessLibrary(path, name, dir, owner);
        else BackUpLibrary(path, name, dir, owner);
    }
    dialog.reset();
    return result == IDCANCEL || result == IDOK;
}
