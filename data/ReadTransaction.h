#pragma once
// Several reads that see one state of the library: the first read takes the
// file's shared lock and keeps it until the object goes, so no other program
// commits in between. Nothing is written; the destructor ends it.
#include "DeDatabase.h"

class CReadTransaction {
public:
    explicit CReadTransaction(CDeDatabase& database);
    ~CReadTransaction();
    CReadTransaction(const CReadTransaction&) = delete;
    CReadTransaction& operator=(const CReadTransaction&) = delete;

    // False when it could not begin (no library, or a change under way).
    bool IsActive() const { return m_bActive; }

private:
    CDeDatabase& m_database;
    bool m_bActive;
};
