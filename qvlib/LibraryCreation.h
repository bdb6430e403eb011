#pragma once
// A new library file with the given rows (none: an empty library), the one
// way the library tool and the launcher create one. Never over an existing
// file; a 定额库 folder made for it goes again when the file cannot be written.
#include <string>

#include "../rules/LibraryFile.h"

struct LibraryCreationResult {
    enum Outcome { Created, Exists, Failed } outcome = Failed;
    std::wstring reason;  // for the user, when not created
};

class CLibraryCreation {
public:
    // `contents` holds the rows in the columns of CLibraryCreator.
    static LibraryCreationResult Run(const std::wstring& path, const LibraryContents& contents);
    // Both tables in the creator's columns, without rows.
    static LibraryContents EmptyContents();
};
