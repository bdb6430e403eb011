#pragma once
// Where a library file lies, in the terms of the module's Creat: it opens
// DIR\定额库\NAME.mdb, so a file can be opened in place only when its folder
// is named 定额库 and its name ends in .mdb.
#include <string>

class CLibraryLocation {
public:
    // The location of `path`, made absolute (relative to the current folder).
    static CLibraryLocation Of(const std::wstring& path);

    const std::wstring& Path() const { return m_path; }
    // The file's name without its extension: the library name.
    const std::wstring& Name() const { return m_name; }
    // Whether Creat can open the file where it is.
    bool InLibraryFolder() const { return m_inLibraryFolder; }
    // The folder above 定额库: Creat's DIR (only for a file in a library folder).
    const std::wstring& BaseDir() const { return m_baseDir; }
    // Where a copy that Creat can open goes: the file's own folder when that
    // is a 定额库 folder, otherwise a 定额库 folder beside the file.
    std::wstring LibraryFolder() const;
    std::wstring CopyTarget() const { return LibraryFolder() + L"\\" + m_name + L".mdb"; }

    static const wchar_t kFolderName[];

private:
    std::wstring m_path;
    std::wstring m_folder;
    std::wstring m_name;
    std::wstring m_baseDir;
    bool m_inLibraryFolder = false;
};
