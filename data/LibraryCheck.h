#pragma once
// Whether a file is a quota library this module can work with: an SQLite
// database holding both tables with every column the module reads, not held
// by another program beyond the busy timeout. The check only reads.
#include "../framework/CString.h"

struct LibraryVerdict {
    enum Kind { Usable, NotALibrary, AccessFile, MissingTable, MissingColumn, Locked };
    Kind kind = Usable;
    CString table;   // "[index]" or "[ysdek]", for MissingTable and MissingColumn
    CString column;  // for MissingColumn
    CString detail;  // the database's or the system's own description, when there is one
};

LibraryVerdict CheckLibraryFile(const CString& path);
