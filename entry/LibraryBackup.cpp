#include "LibraryBackup.h"

#include "../data/DatabaseCopy.h"
#include "BackupLeftovers.h"

namespace {
void TellBackupFailed(HWND owner) { ::MessageBoxA(owner, "定额库备份失败！", "提示", MB_OK); }

void TellLibraryDamaged(HWND owner, const CString& backup) {
    ::MessageBoxA(owner, "定额库已损坏，未替换原有备份：" + backup, "提示", MB_OK | MB_ICONSTOP);
}

// A new, empty file of a unique name in the folder; empty text when none can be made.
// The wide calls count the path in characters, as the path check does: in
// the code page a Chinese folder name takes twice as many bytes.
CString NewTemporaryFile(const CString& folder) {
    wchar_t name[MAX_PATH] = {};
    std::wstring prefix = CString(kBackupTemporaryPrefix).ToUtf16();
    if (!::GetTempFileNameW(folder.ToUtf16().c_str(), prefix.c_str(), 0, name)) return CString();
    return CString::FromUtf16(name);
}
}  // namespace

void BackUpLibrary(const CString& path, const CString& name, CString& dir, HWND owner) {
    FILETIME started;
    ::GetSystemTimeAsFileTime(&started);
    dir += "\\备份定额库";
    CString folder = dir;
    bool folderReady = ::CreateDirectoryW(folder.ToUtf16().c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
    dir += "\\";
    dir += name;
    dir += ".mdb";
    if (folderReady) RemoveBackupLeftovers(folder, started);
    CString temporary = folderReady ? NewTemporaryFile(folder) : CString();
    if (temporary.IsEmpty()) {
        TellBackupFailed(owner);
        return;
    }
    DatabaseCopyOutcome copy = CopyDatabaseChecked(path, temporary);
    if (copy.kind == DatabaseCopyOutcome::Copied &&
        ::MoveFileExW(temporary.ToUtf16().c_str(), dir.ToUtf16().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return;
    ::DeleteFileW(temporary.ToUtf16().c_str());
    if (copy.kind == DatabaseCopyOutcome::SourceDamaged) TellLibraryDamaged(owner, dir);
    else TellBackupFailed(owner);
}
