// The connection to a team's library on the test run's PostgreSQL server,
// without any window: the stores' statements, the ordered insertion's keys,
// the change marker, error kinds, rights and the refusals of connecting.
#include <gtest/gtest.h>

#include <functional>

#include "../../data/ChapterStore.h"
#include "../../data/DeDatabase.h"
#include "../../data/LibraryChangeMarker.h"
#include "../../data/PostgresConnection.h"
#include "../../data/QuotaStore.h"
#include "../../data/ServerAddress.h"
#include "../../data/WriteTransaction.h"
#include "../support/ServerFixture.h"

using fixture::ServerLibrary;

namespace {
// Opens the library as the given user and passes the connection on to the caller as its base type.
// When the server refuses, the result is null and `refusal` tells why; the detail text is dropped.
std::unique_ptr<CDbConnection> Open(const ServerLibrary& library, const std::string& user, ServerRefusal& refusal) {
    CString detail;
    std::unique_ptr<CPostgresConnection> connection = CPostgresConnection::OpenLibrary(
        fixture::ServerConnectionString(library.Server(), library.Database(), user), refusal, detail);
    return std::unique_ptr<CDbConnection>(connection.release());
}

// The session an engineer's window opens on the library.
bool OpenAsEngineer(CDeDatabase& db, const ServerLibrary& library) {
    // The refusal isn't passed on: callers learn from IsOpen alone whether the session came about.
    ServerRefusal refusal;
    db.Adopt(Open(library, "qv_engineer", refusal));
    return db.IsOpen();
}

// Reduces the rows to their codes, in the order given, so that a test can compare a whole order
// with one list.
std::vector<std::string> CodesOf(const std::vector<fixture::StoredChapter>& rows) {
    std::vector<std::string> codes;
    for (const auto& row : rows) codes.push_back(row.code.GetString());
    return codes;
}
}  // namespace

// The order of chapters is the order of their keys, so a section can only go between two rows if
// the rows behind it move to higher keys.
TEST(ServerConnection, TheOrderedInsertionKeepsTheStoredOrderWithKeysItGivesAndTheSequenceFollows) {
    ServerLibrary library({{"1", "第1章"}, {"1.1", "第1节"}, {"2", "第2章"}, {"3", "第3章"}}, {});
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    ASSERT_TRUE(db.CanWrite());
    CChapterStore store(db);
    long long key = 0;
    {
        // The blocks end each write before the next one starts on the same session.
        CWriteTransaction change(db);
        ASSERT_TRUE(change.IsActive()) << db.LastError().GetString();
        // Key 2 is "1.1". The new section must get key 3, which chapter "2" held until now, so "2"
        // and "3" have to make room first.
        ASSERT_TRUE(store.InsertAfter(2, "1.2", "第2节", key)) << db.LastError().GetString();
        ASSERT_TRUE(change.Commit()) << db.LastError().GetString();
    }
    EXPECT_EQ(key, 3);
    {
        // A plain append after the insertion gets a key past every other.
        CWriteTransaction change(db);
        // The moved rows took keys that the sequence had not handed out. Had it not been brought
        // along, this append could be given a key already in use.
        ASSERT_TRUE(store.Append("4", "第4章", key)) << db.LastError().GetString();
        ASSERT_TRUE(change.Commit());
    }
    std::vector<fixture::StoredChapter> rows = library.Chapters();
    EXPECT_EQ(CodesOf(rows), (std::vector<std::string>{"1", "1.1", "1.2", "2", "3", "4"}));
    // The appended chapter is last in the order and also holds the key that Append reported.
    EXPECT_EQ(rows.back().key, key);
    ChapterRows loaded;
    ASSERT_TRUE(store.LoadRows(loaded));
    ASSERT_EQ(loaded.rows.size(), 6u);
    EXPECT_EQ(std::wstring(loaded.Name(loaded.rows[2])), L"第2节");
}

// A row another session moved to a new key is found again by its code, in
// the one statement a server session sends for it.
TEST(ServerConnection, AMovedRowIsFoundByItsCode) {
    ServerLibrary library({{"1", "第1章"}, {"1.1", "第1节"}, {"2", "第2章"}}, {});
    // Chapter "2" moves from key 3 to key 103, as if another session had inserted rows before it.
    library.AdminRun("UPDATE \"index\" SET \"编号\" = \"编号\" + 100 WHERE sura = '2'");
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    CChapterStore store(db);
    // `key` and `code` are what a session remembers of a row; `now` is the key under which the row
    // should be found.
    struct Case {
        long long key;
        const char* code;
        bool found;
        long long now;
    };
    // The code decides, not the key. {1, "2"} names an existing key that holds another code, and
    // still leads to 103. {9, "3"} matches nothing, which is a successful call with `found` false.
    const Case cases[] = {{1, "1", true, 1}, {2, "1.1", true, 2}, {3, "2", true, 103}, {1, "2", true, 103}, {9, "3", false, 0}};
    for (const Case& c : cases) {
        long long now = 0;
        // Starts at the wrong answer, so a LocateRow that didn't set it would fail the check.
        bool found = !c.found;
        ASSERT_TRUE(store.LocateRow(c.key, c.code, now, found)) << db.LastError().GetString();
        EXPECT_EQ(found, c.found) << c.key << " " << c.code;
        if (c.found) EXPECT_EQ(now, c.now) << c.key << " " << c.code;
    }
}

TEST(ServerConnection, QuotaRowsChangeByKeyWithChangeCountsAndTextOutsideTheCodePageSurvives) {
    ServerLibrary library({{"1", "第1章"}}, {{"1-1", "人工挖土方", "m3", "1", "1"}});
    // The escape stands for a character beyond the BMP, which takes two UTF-16 units and has no
    // place in the ANSI code page.
    library.AdminRun("UPDATE \"ysdek\" SET fxname = U&'\\+020BB7' || '野家' WHERE denumber = '1-1'");
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    CQuotaStore store(db);
    CQuotaRows rows;
    ASSERT_TRUE(store.LoadChapter("1", rows)) << db.LastError().GetString();
    ASSERT_EQ(rows.size(), 1u);
    long long key = 0;
    {
        CWriteTransaction change(db);
        ASSERT_TRUE(store.Insert("1-2", "机械挖土方", "m3", 1, "1", key)) << db.LastError().GetString();
        int changed = -1;
        // No row has this key. The delete succeeds with 0 changed rows, and the transaction stays
        // usable for the one after it.
        ASSERT_TRUE(store.Delete(key + 100, "1", changed));
        EXPECT_EQ(changed, 0);
        ASSERT_TRUE(store.Delete(key, "1", changed));
        EXPECT_EQ(changed, 1);
        ASSERT_TRUE(change.Commit());
    }
    // The inserted row was deleted again within the same transaction, so the row of the fixture is
    // the only one left.
    std::vector<fixture::StoredQuota> stored = library.Quotas();
    ASSERT_EQ(stored.size(), 1u);
    CRecordset found;
    ASSERT_TRUE(db.OpenRecordset(&found, "SELECT fxname FROM \"ysdek\""));
    std::wstring name;
    bool isNull = false;
    // The name is read as wide text, because a detour through the ANSI form would lose the very
    // character this checks.
    ASSERT_TRUE(found.GetWideText(0, name, isNull));
    EXPECT_EQ(name, L"\U00020BB7野家");
}

// The session counts the bumps of its own writes as it sends them (every
// INSERT, UPDATE or DELETE fires the counter's trigger once, rows or none):
// counted one too many, another's change would go unseen; one too few, the
// window would reload for its own.
TEST(ServerConnection, TheChangeMarkerMovesForOthersCommitsOnly) {
    // The session has to subtract its own bumps exactly, so each kind of write is run on its own
    // and the marker is read before it, after it and after a foreign write.
    ServerLibrary library({{"1", "第1章"}, {"1.1", "第1节"}, {"2", "第2章"}}, {{"1-1", "人工挖土方", "m3", "1", "1.1"}});
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    CChapterStore chapters(db);
    CQuotaStore quotas(db);
    // The cases share these two variables by reference: a write leaves its new key here and the
    // next one works on it.
    long long key = 0;
    int changed = 0;
    struct Case {
        const char* write;
        std::function<bool()> run;
    };
    // The order of the cases matters. The append sets the key behind which the section goes, and
    // the rename and the delete then work on that section's key. Moved or left out, a case would
    // make the later ones miss their row.
    const std::vector<Case> cases = {
        {"a chapter appended", [&] { return chapters.Append("3", "第3章", key); }},
        {"a section inserted behind the last row", [&] { return chapters.InsertAfter(key, "3.1", "第1节", key); }},
        {"a chapter renamed", [&] { return chapters.Rename(key, "3.1", "新节", changed) && changed == 1; }},
        {"a rename that finds no row", [&] { return chapters.Rename(key + 100, "9", "无", changed) && changed == 0; }},
        {"a chapter deleted", [&] { return chapters.Delete(key, "3.1", changed) && changed == 1; }},
        {"a section inserted among the rows (three statements at once)", [&] { return chapters.InsertAfter(2, "1.2", "第2节", key); }},
        {"an item added and deleted", [&] {
             // The chain keeps the order, as Delete needs the key that Insert has just set. Two
             // statements are sent, so two bumps must be discounted.
             return quotas.Insert("1-2", "机械挖土方", "m3", 1, "1.1", key) && quotas.Delete(key, "1.1", changed) && changed == 1;
         }},
        {"only reads", [&] {
             std::vector<CString> codes;
             return chapters.CodesInUse(codes);
         }},
    };
    CLibraryChangeMarker marker(db);
    for (const Case& c : cases) {
        long long before = 0, afterOwn = 0, afterOther = 0;
        // Read anew for each case, since the foreign update of the case before has moved the
        // marker on by one.
        ASSERT_TRUE(marker.Read(before)) << c.write;
        {
            CWriteTransaction change(db);
            ASSERT_TRUE(change.IsActive() && c.run()) << c.write << ": " << db.LastError().GetString();
            ASSERT_TRUE(change.Commit()) << c.write;
        }
        ASSERT_TRUE(marker.Read(afterOwn));
        // The session's own commit must leave the marker where it was, even for the rename that
        // changed no row, because its statement fired the trigger too.
        EXPECT_EQ(afterOwn, before) << c.write;
        // One foreign statement fires the trigger once, hence the expected step of exactly 1. A
        // larger or smaller step would mean that the session's own count was off.
        library.AdminRun("UPDATE \"index\" SET suraname = '改' WHERE sura = '2'");
        ASSERT_TRUE(marker.Read(afterOther));
        EXPECT_EQ(afterOther, before + 1) << c.write;
    }
}

// The ordered insertion's statements go as one: when the last of them is
// refused, the rows the first moved are back in place.
TEST(ServerConnection, AnInsertionRefusedAfterItsRowsMovedLeavesThemWhereTheyWere) {
    ServerLibrary library({{"1", "第1章"}, {"1.1", "第1节"}, {"2", "第2章"}}, {});
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    // Keys are kept along with the codes: rows that had moved but kept their order would look the
    // same by code alone.
    std::vector<fixture::StoredChapter> before = library.Chapters();
    {
        // The block ends without a Commit, so the write is given up here and the session is free
        // for the one below.
        CWriteTransaction change(db);
        long long key = 0;
        // The chapter code is unique on the server: the insert is refused.
        EXPECT_FALSE(CChapterStore(db).InsertAfter(1, "2", "第2章again", key));
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::Constraint) << db.LastError().GetString();
    }
    std::vector<fixture::StoredChapter> after = library.Chapters();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_STREQ(after[i].code, before[i].code);
    }
    // And the session goes on: the next write takes the lock and stores.
    CWriteTransaction change(db);
    long long key = 0;
    ASSERT_TRUE(CChapterStore(db).InsertAfter(1, "1.0", "第0节", key)) << db.LastError().GetString();
    ASSERT_TRUE(change.Commit());
    // "1.0" stands directly behind "1", so the rows could be moved in earnest this time.
    EXPECT_EQ(CodesOf(library.Chapters()), (std::vector<std::string>{"1", "1.0", "1.1", "2"}));
}

TEST(ServerConnection, FailuresAreToldByKind) {
    ServerLibrary library({{"1", "第1章"}}, {});
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    {
        // The refused append leaves the transaction without a Commit; the chapter count after the
        // block shows that nothing of it stayed.
        CWriteTransaction change(db);
        long long key = 0;
        EXPECT_FALSE(CChapterStore(db).Append("1", "同码", key));  // the unique chapter code
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::Constraint) << db.LastError().GetString();
    }
    EXPECT_EQ(library.Chapters().size(), 1u);
    {
        CWriteTransaction change(db);
        long long key = 0;
        // This insert succeeds but isn't committed, so it exists only as long as the session does.
        ASSERT_TRUE(CChapterStore(db).Append("2", "第2章", key));
        // Ends the engineer's session on the server in the middle of its transaction, and with it
        // the uncommitted chapter "2".
        library.AdminRun("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                         "usename = 'qv_engineer'");
        // The client notices the loss when it sends its next statement. That must be told as a
        // lost connection and not as a fault of the statement.
        EXPECT_FALSE(CChapterStore(db).Append("3", "第3章", key));
        EXPECT_EQ(db.LastErrorKind(), DbErrorKind::ConnectionLost) << db.LastError().GetString();
    }
    EXPECT_EQ(library.Chapters().size(), 1u);  // rolled back with the session
}

TEST(ServerConnection, RightsAndPasswordsDecideHowTheLibraryOpens) {
    ServerLibrary library({{"1", "第1章"}}, {});
    // `writes` counts only where the library opens; `refusal` is checked for each user and is None
    // for those let in.
    struct Case {
        const char* user;
        bool opens;
        bool writes;
        ServerRefusal refusal;
    };
    // Reading and writing are separate rights: the reader gets a connection that can't write,
    // while the stranger, who may not even read, gets none.
    const Case cases[] = {{"qv_engineer", true, true, ServerRefusal::None},
                          {"qv_reader", true, false, ServerRefusal::None},
                          {"qv_stranger", false, false, ServerRefusal::MayNotRead},
                          {"qv_prompted", false, false, ServerRefusal::NeedsPassword},
                          {"qv_mistaken", false, false, ServerRefusal::WrongPassword}};
    for (const Case& c : cases) {
        // No case expects Other, so a refusal that was never set can't pass.
        ServerRefusal refusal = ServerRefusal::Other;
        std::unique_ptr<CDbConnection> connection = Open(library, c.user, refusal);
        EXPECT_EQ(connection != nullptr, c.opens) << c.user;
        EXPECT_EQ(refusal, c.refusal) << c.user;
        if (connection) EXPECT_EQ(connection->CanWrite(), c.writes) << c.user;
    }
    // The password typed into the login dialog opens it, braced as the address adds it.
    CServerAddress address;
    CString why;
    // The address is set without a password. It is handed to ConnectionString only when
    // connecting, so the address itself never holds it.
    ASSERT_TRUE(address.Set(L"PostgreSQL Unicode", L"127.0.0.1", std::to_wstring(library.Server().port),
                            CString(library.Database().c_str()).ToUtf16(), L"qv_prompted", L"", why));
    ServerRefusal refusal = ServerRefusal::Other;
    CString detail;
    std::wstring typed = CString(library.Server().promptedPassword.c_str()).ToUtf16();
    EXPECT_TRUE(CPostgresConnection::OpenLibrary(address.ConnectionString(typed), refusal, detail)) << detail.GetString();
    // A brace closes a braced value unless it is doubled. The answer must be a wrong password,
    // which shows that the added brace reached the server as part of the password instead of
    // breaking the connection string.
    EXPECT_FALSE(CPostgresConnection::OpenLibrary(address.ConnectionString(typed + L"}"), refusal, detail));
    EXPECT_EQ(refusal, ServerRefusal::WrongPassword) << detail.GetString();
}

TEST(ServerAddressFile, IsReadFromTheDsnAndRefusesAPasswordAndValuesThatCouldAddAttributes) {
    CString folder = fixture::MakeTempFolder("qvdsn");
    // `refusalStart` is the beginning of the message expected, so the rest of its wording is left
    // open.
    struct Case {
        const char* lines;
        bool accepted;
        const char* refusalStart;
    };
    // A password is refused whatever the case of its attribute's name. A ";" in a value would
    // start another attribute, here a second user, and a "}" would end the braced driver name
    // early. A file without its database is incomplete.
    const Case cases[] = {
        {"DRIVER=PostgreSQL Unicode\r\nSERVER=db.example\r\nPORT=5433\r\nDATABASE=定额\r\nUID=qv\r\nSSLMODE=require\r\n", true, ""},
        {"DRIVER=PostgreSQL Unicode\r\nSERVER=db\r\nDATABASE=d\r\nUID=qv\r\nPWD=secret\r\n", false, "定额库的连接文件中含有密码"},
        {"DRIVER=PostgreSQL Unicode\r\nSERVER=db\r\nDATABASE=d\r\nUID=qv\r\npwd=secret\r\n", false, "定额库的连接文件中含有密码"},
        {"DRIVER=PostgreSQL Unicode\r\nSERVER=db\r\nDATABASE=d;Uid=postgres\r\nUID=qv\r\n", false, "定额库的连接文件中有不能使用的字符"},
        {"DRIVER=PostgreSQL Unicode}\r\nSERVER=db\r\nDATABASE=d\r\nUID=qv\r\n", false, "定额库的连接文件中有不能使用的字符"},
        {"DRIVER=PostgreSQL Unicode\r\nSERVER=db\r\nUID=qv\r\n", false, "定额库的连接文件不完整"},
    };
    for (const Case& c : cases) {
        CString path = folder + "\\库.dsn";
        // Each case overwrites the same file, whose name and contents also carry Chinese
        // characters through the reading.
        fixture::WriteFileBytes(path, std::string("[ODBC]\r\n") + c.lines);
        CServerAddress address;
        CString refusal;
        EXPECT_EQ(address.Read(path, refusal), c.accepted) << c.lines;
        // rfind from position 0 succeeds only if the text starts with the given one. For the
        // accepted case the start is empty, which fits whatever the message holds.
        EXPECT_EQ(std::string(refusal.GetString()).rfind(c.refusalStart, 0), 0u) << refusal.GetString();
        // The password p;w}d becomes {p;w}}d}: the braces keep the ";" inside the value, and the
        // "}" is doubled so that it doesn't close it.
        if (c.accepted)
            EXPECT_EQ(address.ConnectionString(L"p;w}d"),
                      L"Driver={PostgreSQL Unicode};Server=db.example;Database=定额;Uid=qv;Port=5433;SSLMode=require;"
                      L"UseServerSidePrepare=0;Pwd={p;w}}d}");
    }
    fixture::RemoveTree(folder);
}

TEST(ServerConnection, AWriteWaitingForTheLockEndsWhenTheServerEndsItsSession) {
    ServerLibrary library({{"1", "第1章"}}, {});
    CDeDatabase db;
    ASSERT_TRUE(OpenAsEngineer(db, library));
    // A second session on the same library that takes the write lock and keeps it, so the
    // engineer's write has to wait.
    std::unique_ptr<CPostgresConnection> other = fixture::ConnectToServer(library.Server(), library.Database());
    // The lock goes ahead of a write's first statement.
    ASSERT_TRUE(other && other->BeginWrite() && other->Run("SELECT 1"));
    // Runs the blocked write on a thread of its own and keeps the outcome. The fields start at
    // values the final checks reject, so a thread that never ran can't pass.
    struct Waiter {
        CDeDatabase* db;
        bool began = true;
        DbErrorKind kind = DbErrorKind::None;
        static DWORD WINAPI Run(void* self) {
            Waiter& w = *static_cast<Waiter*>(self);
            // BeginWrite alone wouldn't wait, as the lock is only asked for with the first
            // statement; so the wait, and later the failure, falls into Run.
            w.began = w.db->BeginWrite() && w.db->Run("SELECT 1");
            // Read right after the failing call and on the same thread, before anything else uses
            // the session.
            w.kind = w.db->LastErrorKind();
            return 0;
        }
    } waiter{&db};
    HANDLE thread = ::CreateThread(nullptr, 0, &Waiter::Run, &waiter, 0, nullptr);
    // Until the session waits on the lock.
    for (int i = 0; i < 200; ++i) {
        // Asks the server through the other session, since the engineer's own is blocked. 200
        // rounds with 10 ms between them bound the wait to a little over two seconds.
        CRecordset waiting;
        ASSERT_TRUE(waiting.Open(*other, "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND usename = 'qv_engineer'", {}));
        if (waiting.GetKey(0) == 1) break;
        ::Sleep(10);
    }
    library.AdminRun("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                     "usename = 'qv_engineer'");
    // The other session still holds the lock at this point, so the thread can only come back
    // because its session was ended, not because the lock became free.
    EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ::CloseHandle(thread);
    // The lock is given up only after the thread's end has been checked; earlier, the waiting
    // write could have gone through.
    other->Rollback();
    EXPECT_FALSE(waiter.began);
    EXPECT_EQ(waiter.kind, DbErrorKind::ConnectionLost);
}
