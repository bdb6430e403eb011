#pragma once
// Quarnvale.dll's class as its host declares it.
// Compiled only by clang for i686-pc-windows-msvc.
#include "AtlString.h"
#include "Wnd.h"

class CreatTool {
protected:
    CreatTool();
    ~CreatTool();

public:
    static bool Creat(CString& name, CString& reserved, CString& dir, CWnd* parent);
};
