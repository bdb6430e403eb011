/*
 * Keeps a short list of paths in memory and carries it to and from a text file. Load replaces the
 * list with the file's lines, while Add and Remove change memory alone, so a change lasts only
 * once Save has run. Paths are compared without regard to case in Load, Add and Remove, so one
 * library typed in two cases takes one entry.
 */
#include "RecentLibraries.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "../framework/Utf8.h"

namespace {
bool SamePath(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // The first call only measures. The byte count is passed explicitly, so no terminator is
    // counted: the six bytes of "定额" give 2 units.
    int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], units);
    return out;
}

struct FileCloser {
    HANDLE handle;
    ~FileCloser() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS empties a file left by an earlier attempt. The handle shares nothing, so it
    // must be closed before Save can rename the file; FileCloser does that on return.
    FileCloser file{::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // An empty list is a valid one: creating the file has already made it empty.
    if (bytes.empty()) return true;
    return ::WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

const DWORD kMaxFileBytes = 1 << 20;  // ten paths need far less; a larger file is not ours
}  // namespace

std::wstring CRecentLibraries::UserFile() {
    wchar_t folder[MAX_PATH + 1] = {};
    DWORD length = ::GetEnvironmentVariableW(L"APPDATA", folder, MAX_PATH);
    // Zero means the variable is not set or is empty, and a length of MAX_PATH or more that it did
    // not fit; both fall back to the profile's folder.
    if (length == 0 || length >= MAX_PATH) {
        folder[0] = L'\0';
        if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::wstring();
    }
    return std::wstring(folder) + L"\\Quarnvale\\recent.txt";
}

void CRecentLibraries::Load() {
    m_paths.clear();
    FileCloser file{::CreateFileW(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)};
    if (file.handle == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size = {};
    // The list is already cleared, so a file that is too large reads as an empty list.
    if (!::GetFileSizeEx(file.handle, &size) || size.QuadPart > kMaxFileBytes) return;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty() && !::ReadFile(file.handle, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr)) return;
    bytes.resize(got);
    // A byte order mark left in place would become part of the first path, which would then match
    // no file.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    size_t at = 0;
    while (at < bytes.size() && m_paths.size() < kMaxEntries) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::wstring line = Wide(bytes.substr(at, end - at));
        // Steps past the newline before the blank line check below, whose `continue` would
        // otherwise read the same line for ever. In "a\r\n\r\nb" the lines start at 0, 3 and 5,
        // and the middle one is dropped.
        at = end + 1;
        while (!line.empty() && (line.back() == L'\r' || line.back() == L' ')) line.pop_back();
        if (line.empty()) continue;
        // The first of two equal paths stays, which is the more recent one.
        bool listed = std::any_of(m_paths.begin(), m_paths.end(), [&](const std::wstring& p) { return SamePath(p, line); });
        if (!listed) m_paths.push_back(line);
    }
}

bool CRecentLibraries::Save() const {
    if (m_file.empty()) return false;
    size_t slash = m_file.find_last_of(L'\\');
    // Makes the last folder only. The result is not looked at, because the call also fails when
    // the folder exists; if it is really missing, the write below fails.
    if (slash != std::wstring::npos) ::CreateDirectoryW(m_file.substr(0, slash).c_str(), nullptr);
    std::string bytes;
    for (const std::wstring& path : m_paths) bytes += Utf8FromWide(path) + "\r\n";
    // The temporary file lies in the same folder, so the rename need not copy between volumes.
    std::wstring temporary = m_file + L".new";
    if (!WriteWholeFile(temporary, bytes)) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    if (::MoveFileExW(temporary.c_str(), m_file.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

void CRecentLibraries::Add(const std::wstring& path) {
    // Taking out the old entry first keeps the path from being listed twice; the trim below then
    // drops the oldest entry from the end.
    Remove(path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMaxEntries) m_paths.resize(kMaxEntries);
}

void CRecentLibraries::Remove(const std::wstring& path) {
    m_paths.erase(std::remove_if(m_paths.begin(), m_paths.end(), [&](const std::wstring& p) { return SamePath(p, path); }),
                  m_paths.end());
}
