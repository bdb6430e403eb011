#include "CreatTool.h"

#include <memory>

#include "../data/LibraryCheck.h"
#include "../framework/App.h"
#include "../framework/FileFind.h"
#include "DeDialog.h"
#include "LibraryBackup.h"
#include "LibraryName.h"
#include "LibraryOpenMessage.h"

CreatTool::CreatTool() {}
CreatTool::~CreatTool() {}

bool CreatTool::Creat(CString& name, CString& /*reserved*/, CString& dir, CWnd* parent) {
    if (name == "") return false;
    HWND owner = CWnd::SafeHwnd(parent);
    CString path = dir + "\\定额库\\" + name + ".mdb";
    CFileFind finder;
    if (!IsPlainLibraryName(name) || !finder.FindFile(path)) {
        ::MessageBoxA(owner, "系统中无此定额库！", "提示", MB_OK);
        return false;
    }
    finder.Close();
    // A file the window could not work with is refused here, before a window
    // shows it as empty and before a backup copies it.
    LibraryVerdict verdict = CheckLibraryFile(path);
    if (verdict.kind != LibraryVerdict::Usable) {
        ShowOpeningRefusal(owner, path, verdict);
        return false;
    }

    CModuleStateScope moduleState;
    std::unique_ptr<CDeDialog> dialog(new CDeDialog(path, dir, parent));
    // A window that could not be made, or could not read the library, ran
    // nothing: no backup, and the caller is told.
    INT_PTR result = dialog->DoModal();
    if (result == IDCANCEL) BackUpLibrary(path, name, dir, owner);
    dialog.reset();
    return result == IDCANCEL || result == IDOK;
}
