/*
 * Copies a library in two steps, first to a temporary name beside the target and then by a rename.
 * CLibraryFolder makes the target's folder when needed and takes it away again on each failing
 * return, because Keep is reached only after the rename.
 */
#include "LibraryCopy.h"

#include <windows.h>

#include "LibraryFolder.h"

namespace {
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A path without a backslash gives an empty folder, which Prepare cannot make, so Run then fails.
std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
}  // namespace

CLibraryCopy::Outcome CLibraryCopy::Run(const std::wstring& source, const std::wstring& target, std::wstring& error) {
    // TargetExists leaves `error` untouched; the caller has its own text for it.
    if (Exists(target)) return TargetExists;
    CLibraryFolder folder(FolderOf(target));
    if (!folder.Prepare(error)) return Failed;
    std::wstring partial = target + L".copying";
    // FALSE lets the copy overwrite a .copying file left by an interrupted run.
    if (!::CopyFileW(source.c_str(), partial.c_str(), FALSE)) {
        error = SystemErrorText(::GetLastError());
        ::DeleteFileW(partial.c_str());
        return Failed;
    }
    // MoveFileEx without REPLACE_EXISTING: a file that appeared meanwhile is kept.
    if (!::MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Read before DeleteFileW, which may replace the last error.
        DWORD code = ::GetLastError();
        ::DeleteFileW(partial.c_str());
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return TargetExists;
        error = SystemErrorText(code);
        return Failed;
    }
    folder.Keep();
    return Copied;
}
