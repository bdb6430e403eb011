// A session on the server waits at most five seconds for a lock, whether it
// was opened on a library (rights read in the same round trip) or not.
#include <gtest/gtest.h>

#include "../../data/PostgresConnection.h"
#include "../support/ServerFixture.h"

namespace {
std::wstring LockTimeout(CPostgresConnection& connection) {
    std::unique_ptr<CDbStatement> shown = connection.Prepare("SHOW lock_timeout", {});
    if (!shown || shown->Step() != CDbStatement::Row) return L"(failed)";
    return std::wstring(shown->ColumnText(0));
}
}  // namespace

TEST(ServerSession, EverySessionWaitsFiveSecondsForALock) {
    fixture::ServerLibrary library({{"1", "第1章"}}, {});
    ServerRefusal refusal;
    CString detail;
    std::unique_ptr<CPostgresConnection> opened = CPostgresConnection::OpenLibrary(
        fixture::ServerConnectionString(library.Server(), library.Database(), "qv_engineer"), refusal, detail);
    ASSERT_TRUE(opened) << detail.GetString();
    EXPECT_TRUE(opened->CanWrite());
    EXPECT_EQ(LockTimeout(*opened), L"5s");
    std::unique_ptr<CPostgresConnection> plain = CPostgresConnection::Connect(
        fixture::ServerConnectionString(library.Server(), library.Database(), "qv_admin"), refusal, detail);
    ASSERT_TRUE(plain) << detail.GetString();
    EXPECT_EQ(LockTimeout(*plain), L"5s");
}
