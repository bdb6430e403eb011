/*
 * Sets the short wait on construction; destruction sets kBusyTimeoutMs, whatever was set before.
 */
#include "ShortBusyWait.h"

#include "SqliteConnection.h"

CShortBusyWait::CShortBusyWait(CDeDatabase& database) : m_database(database) { m_database.SetBusyTimeout(kWaitMs); }

CShortBusyWait::~CShortBusyWait() { m_database.SetBusyTimeout(CSqliteConnection::kBusyTimeoutMs); }
