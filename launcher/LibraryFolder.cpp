/*
 * Makes a folder for a coming file and undoes that unless told to keep it, and turns system error
 * codes into text.
 */
#include "LibraryFolder.h"

#include <windows.h>

std::wstring SystemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for still gives a message with its number.
    std::wstring result = length ? std::wstring(text, length) : L"错误 " + std::to_wstring(code);
    if (text) ::LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r')) result.pop_back();
    return result;
}

CLibraryFolder::~CLibraryFolder() {
    // Only an empty folder goes: RemoveDirectory refuses any other.
    if (m_made) ::RemoveDirectoryW(m_folder.c_str());
}

// Leaves m_made false for a folder that was already there, so the destructor spares it even when
// empty. One level is made: the folder above must exist. A plain file of the same name ends in the
// error.
bool CLibraryFolder::Prepare(std::wstring& error) {
    DWORD attributes = ::GetFileAttributesW(m_folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (::CreateDirectoryW(m_folder.c_str(), nullptr)) {
        m_made = true;
        return true;
    }
    error = SystemErrorText(::GetLastError());
    return false;
}
