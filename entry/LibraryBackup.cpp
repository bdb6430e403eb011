#include "LibraryBackup.h"

#include "../data/DatabaseCopy.h"
#include "../data/LibraryFileCopy.h"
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

// The backup folder made, the module's leftovers swept, `dir` turned into
// the backup's path; a new temporary file in the folder, or empty text.
CString PrepareBackup(const CString& name, CString& dir) {
    FILETIME started;
    ::GetSystemTimeAsFileTime(&started);
    dir += "\\备份定额库";
    CString folder = dir;
    bool folderReady = ::CreateDirectoryW(folder.ToUtf16().c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
    dir += "\\";
    dir += name;
    dir += ".mdb";
    if (folderReady) RemoveBackupLeftovers(folder, started);
    return folderReady ? NewTemporaryFile(folder) : CString();
}

bool PutInPlace(const CString& temporary, const CString& backup) {
    return ::MoveFileExW(temporary.ToUtf16().c_str(), backup.ToUtf16().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Jet's lock file beside an Access library: another program has it open.
bool HeldByAnotherProgram(const CString& path) {
    std::wstring stem = path.ToUtf16();
    size_t dot = stem.find_last_of(L'.');
    if (dot != std::wstring::npos && stem.find_first_of(L"\\/", dot) == std::wstring::npos) stem.resize(dot);
    for (const wchar_t* lock : {L".ldb", L".laccdb"})
        if (::GetFileAttributesW((stem + lock).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return false;
}
}  // namespace

void BackUpAccessLibrary(const CString& path, const CString& name, CString& dir, HWND owner) {
    CString temporary = PrepareBackup(name, dir);
    if (temporary.IsEmpty()) return TellBackupFailed(owner);
    if (HeldByAnotherProgram(path)) {
        ::DeleteFileW(temporary.ToUtf16().c_str());
        ::MessageBoxA(owner, "定额库正被其他程序使用，未备份，原有备份保留：" + dir, "提示", MB_OK | MB_ICONSTOP);
        return;
    }
    if (::CopyFileW(path.ToUtf16().c_str(), temporary.ToUtf16().c_str(), FALSE) && PutInPlace(temporary, dir)) return;
    ::DeleteFileW(temporary.ToUtf16().c_str());
    TellBackupFailed(owner);
}

void BackUpLibrary(const CString& path, const CString& name, CString& dir, HWND owner) {
    CString temporary = PrepareBackup(name, dir);
    if (temporary.IsEmpty()) {
        TellBackupFailed(owner);
        return;
    }
    DatabaseCopyOutcome copy = CopyDatabaseChecked(path, temporary);
    if (copy.kind == DatabaseCopyOutcome::Copied && PutInPlace(temporary, dir)) return;
    ::DeleteFileW(temporary.ToUtf16().c_str());
    if (copy.kind == DatabaseCopyOutcome::SourceDamaged) TellLibraryDamaged(owner, dir);
    else TellBackupFailed(owner);
}

void BackUpServerLibrary(CDbConnection* server, const CString& name, CString& dir, HWND owner) {
    CString temporary = PrepareBackup(name, dir);
    if (temporary.IsEmpty() || !server) {
        if (!temporary.IsEmpty()) ::DeleteFileW(temporary.ToUtf16().c_str());
        return TellBackupFailed(owner);
    }
    DatabaseCopyOutcome copy = CopyLibraryIntoFile(*server, temporary);
    if (copy.kind == DatabaseCopyOutcome::Copied && PutInPlace(temporary, dir)) return;
    ::DeleteFileW(temporary.ToUtf16().c_str());
    if (copy.kind == DatabaseCopyOutcome::SourceDamaged) TellLibraryDamaged(owner, dir);
    else TellBackupFailed(owner);
}
