#pragma once
// Writes a new stored order of [index] into the library: the rows from the
// first one that moves onwards are stored again in the new order, keeping
// every column (they get new row keys, as the window's own insertion gives
// them), all in one transaction, after a byte copy of the file beside it.
#include <string>
#include <vector>

#include "../rules/LibraryFile.h"

class CLibraryRepairer {
public:
    // `order` holds positions of contents.chapters.rows. `backup` receives
    // the copy's path. False with a message for the user when nothing could
    // be written; the library is then unchanged and no copy is left.
    static bool Apply(CLibraryFile& file, const LibraryContents& contents, const std::vector<size_t>& order,
                      std::wstring& backup, std::wstring& message);
    // NAME.mdb.bak-YYYYMMDD-HHMMSS for the current local time.
    static std::wstring BackupPathFor(const std::wstring& path);
};
