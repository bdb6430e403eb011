#pragma once
// Files the tool writes: never over an existing file.
#include <string>

// Writes a new file; false when it exists or cannot be written (nothing is left behind).
bool WriteNewFile(const std::wstring& path, const std::string& bytes, std::wstring& message);
bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::wstring& message);
bool PathExists(const std::wstring& path);
// The folder of a new library: it must exist, except that a missing folder
// named 定额库 is created when its own parent exists (`created` tells).
bool PrepareLibraryFolder(const std::wstring& libraryPath, std::wstring& message, bool* created = nullptr);
std::wstring ParentOf(const std::wstring& path);
