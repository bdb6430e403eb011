#pragma once
// Copies an SQLite database into a new file with SQLite's online backup,
// which reads one committed state of the source even while another program
// is writing to it, and then checks the copy's structure (PRAGMA quick_check)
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
