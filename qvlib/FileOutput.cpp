/*
 * Path and file helpers for writing an output file and getting its folder ready. The calls that
 * can fail return false and leave a message naming the path, so a caller can show it unchanged.
 */
#include "FileOutput.h"

#include <windows.h>

std::wstring ParentOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

namespace {
std::wstring NameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WriteNewFile(const std::wstring& path, const std::string& bytes, std::wstring& message) {
    // CREATE_NEW tests for the file and creates it in one step, so a file that appears just before
    // the call is still not overwritten.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        message = (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? L"文件已存在，未覆盖：" : L"无法创建文件：") + path;
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    // CloseHandle stands first so that it runs even after a failed write. The file was opened
    // without sharing, so DeleteFileW below works only once the handle is closed.
    ok = CloseHandle(file) && ok;
    if (!ok) {
        DeleteFileW(path.c_str());
        message = L"写入文件失败：" + path;
    }
    return ok;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& message) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        message = L"无法读取文件：" + path;
        return false;
    }
    bytes.clear();
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return true;
}

bool PrepareLibraryFolder(const std::wstring& libraryPath, std::wstring& message, bool* created) {
    if (created) *created = false;
    std::wstring folder = ParentOf(libraryPath);
    if (folder.empty() || PathExists(folder)) return true;
    // Only one level is ever created: for D:\x\定额库\a.db the folder D:\x must already be there.
    if (NameOf(folder) == L"定额库" && PathExists(ParentOf(folder)) && CreateDirectoryW(folder.c_str(), nullptr)) {
        if (created) *created = true;
        return true;
    }
    message = L"文件夹不存在：" + folder;
    return false;
}
