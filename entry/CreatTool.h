#pragma once
// The module's one service, exported from Quarnvale.dll.
#include "../framework/CString.h"
#include "../framework/Wnd.h"

class CreatTool {
public:
    // Shows the quota library window for the library `name` under `dir` and,
    // once it has been closed, backs the library up; `dir` then holds the
    // backup file's path. `reserved` is neither read nor written.
    static bool Creat(CString& name, CString& reserved, CString& dir, CWnd* parent);

protected:
    CreatTool();
    ~CreatTool();
};
