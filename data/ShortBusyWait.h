#pragma once
// For as long as it lives, the session's statements give up soon when
// another program holds the file, instead of waiting the usual time: a look
// the window takes by itself must never stop it answering the user.
#include "DeDatabase.h"

class CShortBusyWait {
public:
    static constexpr int kWaitMs = 100;

    explicit CShortBusyWait(CDeDatabase& database);
    ~CShortBusyWait();
    CShortBusyWait(const CShortBusyWait&) = delete;
    CShortBusyWait& operator=(const CShortBusyWait&) = delete;

private:
    CDeDatabase& m_database;
};
