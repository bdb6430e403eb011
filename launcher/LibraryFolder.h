#pragma once
// A 定额库 folder that a new file is about to go into: made when missing, and
// removed again when what was to go into it failed, so that a refused copy or
// conversion leaves the disk as it was.
#include <string>

class CLibraryFolder {
public:
    explicit CLibraryFolder(const std::wstring& folder) : m_folder(folder) {}
    ~CLibraryFolder();
    CLibraryFolder(const CLibraryFolder&) = delete;
    CLibraryFolder& operator=(const CLibraryFolder&) = delete;

    // Makes the folder unless it exists; false (with the system's reason) when it cannot.
    bool Prepare(std::wstring& error);
    // The new file is in place: the folder stays.
    void Keep() { m_made = false; }

private:
    std::wstring m_folder;
    bool m_made = false;
};

// The system's text for an error code (GetLastError).
std::wstring SystemErrorText(unsigned long code);
