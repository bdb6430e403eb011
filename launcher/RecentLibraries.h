#pragma once
// The libraries opened last, most recent first, kept for the user in a text
// file of their own (%APPDATA%\Quarnvale\recent.txt): one path a line, UTF-8.
#include <string>
#include <vector>

class CRecentLibraries {
public:
    static constexpr size_t kMaxEntries = 10;

    // The user's list file: under %APPDATA% as the environment gives it,
    // otherwise under the profile's application data folder.
    static std::wstring UserFile();

    explicit CRecentLibraries(const std::wstring& file) : m_file(file) {}
    // Reads the file; a missing file is an empty list. Blank lines, repeats
    // and lines past the tenth are dropped.
    void Load();
    // Writes the list through a temporary file renamed over the old one, so a
    // failed write leaves the previous list; false when it could not be written.
    bool Save() const;

    const std::vector<std::wstring>& Paths() const { return m_paths; }
    // Puts the path first (moving it up when it is listed already).
    void Add(const std::wstring& path);
    void Remove(const std::wstring& path);

private:
    std::wstring m_file;
    std::vector<std::wstring> m_paths;
};
