#include "ShortBusyWait.h"

CShortBusyWait::CShortBusyWait(CDeDatabase& database) : m_database(database) {
    if (m_database.m_pConnection) m_database.m_pConnection->SetBusyTimeout(kWaitMs);
}

CShortBusyWait::~CShortBusyWait() {
    if (m_database.m_pConnection) m_database.m_pConnection->SetBusyTimeout(CSqliteConnection::kBusyTimeoutMs);
}
