/*
 * Splits a path into the parts Creat wants and works out where a copy would go. Of does the
 * splitting once, on the absolute path; LibraryFolder derives the copy's folder from the result.
 */
#include "LibraryLocation.h"

#include <windows.h>

const wchar_t CLibraryLocation::kFolderName[] = L"定额库";

namespace {
std::wstring FullPath(const std::wstring& path) {
    // Asked for the size first, which counts the closing null; the second call returns the length
    // without it. A result that no longer fits falls back to the path as given.
    DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

// The part before the last backslash, and the part after it.
void SplitLast(const std::wstring& path, std::wstring& before, std::wstring& after) {
    size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        before.clear();
        after = path;
        return;
    }
    before = path.substr(0, slash);
    after = path.substr(slash + 1);
}
}  // namespace

CLibraryLocation CLibraryLocation::Of(const std::wstring& path) {
    CLibraryLocation location;
    location.m_path = FullPath(path);
    std::wstring file;
    SplitLast(location.m_path, location.m_folder, file);
    size_t dot = file.find_last_of(L'.');
    bool mdb = dot != std::wstring::npos && _wcsicmp(file.c_str() + dot, L".mdb") == 0;
    // Only the last extension goes: a.b.mdb has the name a.b.
    location.m_name = dot != std::wstring::npos && dot > 0 ? file.substr(0, dot) : file;
    std::wstring above, folderName;
    SplitLast(location.m_folder, above, folderName);
    // The extension may be in either case, the folder name must match exactly. D:\work\定额库\a.mdb
    // gives BaseDir D:\work and Name a.
    location.m_inLibraryFolder = mdb && !location.m_name.empty() && folderName == kFolderName && !above.empty();
    if (location.m_inLibraryFolder) location.m_baseDir = above;
    return location;
}

// For D:\a.mdb the folder is D: and the result D:\定额库. A file already in such a folder under
// another extension stays there, so no second 定额库 is nested inside.
std::wstring CLibraryLocation::LibraryFolder() const {
    std::wstring above, folderName;
    SplitLast(m_folder, above, folderName);
    if (folderName == kFolderName) return m_folder;
    return m_folder + L"\\" + kFolderName;
}
