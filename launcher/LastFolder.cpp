/*
 * Remembers the folder of the last chosen file as UTF-8 text and offers it as the next starting
 * folder. Remember writes the file and StartFolder reads it back, falling back to the documents
 * folder when the file is missing, unreadable or names no existing folder.
 */
#include "LastFolder.h"

#include <windows.h>
#include <shlobj.h>

#include "RecentLibraries.h"

namespace {
bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without its own test a missing path would pass
    // as a directory.
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

const DWORD kMaxFileBytes = 64 * 1024;  // one path; a larger file is not ours
}  // namespace

std::wstring CLastFolder::UserFile() {
    std::wstring recent = CRecentLibraries::UserFile();
    // Sits beside the recent libraries' file; with no path for that one, there is none here
    // either.
    return recent.empty() ? std::wstring() : FolderOf(recent) + L"\\folder.txt";
}

std::wstring CLastFolder::Documents() {
    wchar_t folder[MAX_PATH + 1] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
    return folder;
}

std::wstring CLastFolder::StartFolder() const {
    HANDLE file = ::CreateFileW(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring remembered;
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[kMaxFileBytes];
        DWORD got = 0;
        // A completely filled buffer means the file may go on, so 65536 bytes or more are refused
        // rather than cut.
        if (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0 && got < sizeof buffer) {
            // Invalid UTF-8 gives 0 units here, which leaves the remembered path empty.
            int units = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, buffer, static_cast<int>(got), nullptr, 0);
            if (units > 0) {
                remembered.assign(static_cast<size_t>(units), L'\0');
                ::MultiByteToWideChar(CP_UTF8, 0, buffer, static_cast<int>(got), &remembered[0], units);
            }
        }
        ::CloseHandle(file);
    }
    while (!remembered.empty() && (remembered.back() == L'\n' || remembered.back() == L'\r')) remembered.pop_back();
    // The folder may have been deleted or its drive removed since it was saved.
    return IsFolder(remembered) ? remembered : Documents();
}

bool CLastFolder::Remember(const std::wstring& chosenFile) const {
    std::wstring folder = FolderOf(chosenFile);
    if (folder.empty() || m_file.empty()) return false;
    ::CreateDirectoryW(FolderOf(m_file).c_str(), nullptr);
    // The explicit length keeps the NUL out of the count, so none is written to the file.
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), static_cast<int>(folder.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, folder.c_str(), static_cast<int>(folder.size()), &utf8[0], bytes, nullptr, nullptr);
    // CREATE_ALWAYS empties the file first, so a shorter path leaves no tail of a longer one.
    HANDLE file = ::CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A settings folder that could not be created above shows up here as a failed open.
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) && written == utf8.size();
    // CloseHandle stands first so that the handle is closed even after a failed write.
    return ::CloseHandle(file) && ok;
}
