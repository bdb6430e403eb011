#pragma once
// Where the Open and Save dialogs start: the folder the user chose a file in
// last time (kept beside the recent list, %APPDATA%\Quarnvale\folder.txt,
// UTF-8), or the user's Documents when there is none or it has gone.
#include <string>

class CLastFolder {
public:
    static std::wstring UserFile();
    explicit CLastFolder(const std::wstring& file) : m_file(file) {}

    std::wstring StartFolder() const;
    // The folder of a file the user chose; false when it could not be kept.
    bool Remember(const std::wstring& chosenFile) const;
    // The user's Documents folder.
    static std::wstring Documents();

private:
    std::wstring m_file;
};
