#pragma once
// The library's change marker, in each engine's own form (SQLite's
// data_version): it moves whenever another connection commits a change to
// the library, and never for the session's own commits, so a window can
// tell that someone else changed what it shows.
#include "DeDatabase.h"

class CLibraryChangeMarker {
public:
    explicit CLibraryChangeMarker(CDeDatabase& database) : m_database(database) {}

    // False when it cannot be read (no library, the file held by another
    // program); the reason is left in the session.
    bool Read(long long& marker);

private:
    CDeDatabase& m_database;
};
