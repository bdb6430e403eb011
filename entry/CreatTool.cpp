#include "CreatTool.h"

#include <memory>

#include "../framework/App.h"
#include "../framework/FileFind.h"
#include "DeDialog.h"
#include "LibraryName.h"

namespace {
// Copies the library into dir + "\备份定额库"; dir is left holding the
// backup's path, as callers expect, whether or not the copy succeeded.
void BackUpLibrary(const CString& path, const CString& name, CString& dir, HWND owner) {
    dir += "\\备份定额库";
    bool folderReady = ::CreateDirectoryA(dir, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
    dir += "\\";
    dir += name;
    dir += ".mdb";
    bool copied = folderReady && ::CopyFileA(path, dir, FALSE);
    if (!copied) ::MessageBoxA(owner, "定额库备份失败！", "提示", MB_OK);
}
}  // namespace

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

    CModuleStateScope moduleState;
    std::unique_ptr<CDeDialog> dialog(new CDeDialog(path, dir, parent));
    if (dialog->DoModal() == IDCANCEL) BackUpLibrary(path, name, dir, owner);
    dialog.reset();
    return true;
}
