#pragma once
// Copies an SQLite database into a new file, byte for byte under its read
// lock, so that the copy is one committed state even while another program
// writes to it, and then checks the copy's structure (DatabaseCopyCheck)
// and that it holds every page of the library.
#include "../framework/CString.h"

struct DatabaseCopyOutcome {
    enum Kind { Copied, SourceDamaged, Failed };
    Kind kind = Failed;
    CString detail;  // the database's description of what went wrong
};

// `to` may exist (an empty file, say); it is overwritten. On anything but
// Copied its contents are of no use.
DatabaseCopyOutcome CopyDatabaseChecked(const CString& from, const CString& to);
