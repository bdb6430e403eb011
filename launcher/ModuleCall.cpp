/*
 * Loads the export from the DLL beside the program and calls it with host objects built from a
 * library's location. Open converts name and folder to the ANSI code page, makes the call, then
 * reads the folder string back to learn about a backup.
 */
#include "ModuleCall.h"

#include "../framework/CString.h"
#include "CreatExport.h"
#include "HostStringObject.h"
#include "HostWindowObject.h"

namespace {
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash);
}
}  // namespace

CModuleCall::CModuleCall() : m_modulePath(ProgramFolder() + L"\\Quarnvale.dll") {
    CString ansiPath = CString::FromUtf16(m_modulePath.c_str());
    // CreatExport is only declared in the header, so it is created here and the destructor is
    // defined here, where the type is complete.
    m_export.reset(new CreatExport(ansiPath.GetString()));
}

CModuleCall::~CModuleCall() = default;

bool CModuleCall::Found() const { return m_export && m_export->Found(); }

CModuleCall::Result CModuleCall::Open(const CLibraryLocation& location, HWND parent) const {
    Result result;
    if (!Found()) return result;
    CString name = CString::FromUtf16(location.Name().c_str());
    CString dir = CString::FromUtf16(location.BaseDir().c_str());
    HostStringObject hostName(name.GetString(), name.GetLength());
    HostStringObject hostReserved("");
    HostStringObject hostDir(dir.GetString(), dir.GetLength());
    HostWindowObject hostParent(parent);
    // The folder goes in as DIR and may come back changed, so hostDir must live past the call.
    result.opened = m_export->Call(hostName.Get(), hostReserved.Get(), hostDir.Get(), parent ? hostParent.Get() : nullptr);
    CString after(hostDir.Text(), hostDir.Length());
    // An unchanged DIR means no backup: D:\work still reading D:\work leaves backupPath empty.
    if (result.opened && after != dir) result.backupPath = after.ToUtf16();
    return result;
}
