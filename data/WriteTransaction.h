#pragma once
// One change of the library, checked and written as a whole: the write lock
// is taken before anything is read (BEGIN IMMEDIATE), so no other program
// can change the rows a check has just read until the change is committed.
// The destructor rolls back whatever was not committed.
#include "DeDatabase.h"

class CWriteTransaction {
public:
    explicit CWriteTransaction(CDeDatabase& database);
    ~CWriteTransaction();
    CWriteTransaction(const CWriteTransaction&) = delete;
    CWriteTransaction& operator=(const CWriteTransaction&) = delete;

    // False when the lock could not be had, the file behind the path is no
    // longer the one opened, or there is no library; the reason is noted.
    bool IsActive() const { return m_bActive; }
    bool Commit();
    void Rollback();

private:
    // Rolls back; `fileAccepted` false when the file itself was refused.
    void End(bool fileAccepted);

    CDeDatabase& m_database;
    bool m_bActive;
};
