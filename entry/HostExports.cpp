// The module's exports as a host built against the framework library of
// Microsoft's compiler calls them (names in Quarnvale.def):
//   protected: __thiscall CreatTool::CreatTool(void)
//   protected: __thiscall CreatTool::~CreatTool(void)
//   public: static bool __cdecl CreatTool::Creat(CString&, CString&, CString&, CWnd*)
// with the host's own CString and CWnd. The strings are copied into ours, the
// window object is reduced to its handle, and CreatTool::Creat does the work;
// a changed dir is written back into the host's string.
#include "CreatTool.h"
#include "HostParent.h"
#include "HostString.h"

extern "C" {

// The constructor returns `this`, as that compiler's constructors do.
QV_HOST_THISCALL void* QvHostCreatToolConstruct(void* self) { return self; }

QV_HOST_THISCALL void QvHostCreatToolDestruct(void* /*self*/) {}

bool QvHostCreat(HostString& name, HostString& /*reserved*/, HostString& dir, const void* parent) {
    try {
        CString ownName = ReadHostString(name);
        CString given = ReadHostString(dir);
        CString ownDir = given;
        CString unused;
        HWND parentWindow = HostParentWindow(parent);
        CWnd parentWnd(parentWindow);
        bool result = CreatTool::Creat(ownName, unused, ownDir, parentWindow ? &parentWnd : nullptr);
        if (ownDir != given) WriteHostString(dir, ownDir);
        return result;
    } catch (...) {
        // Nothing may be thrown into the host.
        return false;
    }
}
}
