// The module's class as its host declares it, with empty bodies so that the
// compiler emits the decorated name of each member. Compiled by clang for
// i686-pc-windows-msvc only to read those names.
#include "../../host/msvc/CreatTool.h"

CreatTool::CreatTool() {}
CreatTool::~CreatTool() {}
bool CreatTool::Creat(CString&, CString&, CString&, CWnd*) { return false; }
