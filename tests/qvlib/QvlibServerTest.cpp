// qvlib push, pull and check on a team's library on the test run's
// PostgreSQL server, run as a user runs them; the files are read back.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "../support/ServerFixture.h"
#include "QvlibRunner.h"

using fixture::ServerLibrary;
using fixture::ServerOptions;

namespace {
// A push refuses a database that already has the library's tables, so the tests that push start
// from an empty one.
ServerOptions EmptyDatabaseForTheOwner() {
    ServerOptions options;
    options.user = "qv_admin";
    options.empty = true;
    return options;
}

// Drops the "column" lines, for comparing two libraries by their values alone when the column
// declarations are not the point.
std::vector<std::string> Rows(const std::vector<std::string>& dump) {
    std::vector<std::string> rows;
    for (const std::string& line : dump)
        if (line.rfind("row", 0) == 0) rows.push_back(line);
    return rows;
}
}  // namespace

TEST(QvlibServer, PushThenPullGiveTheLibraryBackExactlyWithTextOutsideGbk) {
    // Three chapters and two quota items; the insert below adds a third item under key 9. Its
    // char(134071) is U+20BB7, built in SQL because a GBK string cannot carry it.
    fixture::Library library({{"1.0.0", "第1章"}, {"1.1.0", "第1节"}, {"2.0.0", "第2章"}},
                             {{"1-1", "挖土方", "m3", "300", "1.1.0"}, {"1-2", "运土方", "t", "1000", "1.1.0"}});
    // A name GBK cannot hold, a gap in the keys and a NULL.
    qvlib::ExecSql(library.Path(), "INSERT INTO [ysdek](id, denumber, fxname, danw, unitcode, sura) VALUES "
                                   "(9, '2-1', 'A' || char(134071) || 'B', NULL, 30, '2.0.0')");
    ServerLibrary server({}, {}, EmptyDatabaseForTheOwner());
    qvlib::Outcome pushed = qvlib::Run({"push", library.Path(), server.DsnPath()});
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err;
    EXPECT_NE(pushed.out.find(qvlib::Utf8("逐行校验无误")), std::string::npos) << pushed.out;
    CString pulledPath = library.BaseDir() + "\\pulled.mdb";
    qvlib::Outcome pulled = qvlib::Run({"pull", server.DsnPath(), pulledPath});
    EXPECT_EQ(pulled.exitCode, 0) << pulled.err;
    // Whole dumps are compared, columns included, so the pulled file must match in declared types
    // as well as in keys, NULLs and order.
    for (const char* table : {"index", "ysdek"}) EXPECT_EQ(qvlib::DumpTable(pulledPath, table), qvlib::DumpTable(library.Path(), table)) << table;
    std::vector<std::string> quotas = qvlib::DumpTable(pulledPath, "ysdek");
    ASSERT_FALSE(quotas.empty());
    // \U takes exactly eight hex digits, here 00020BB7, so the last B is the letter stored after
    // the character.
    EXPECT_NE(quotas.back().find(u8"A\U00020BB7B"), std::string::npos);
    // A second push finds the library there; a pull does not write over a file.
    qvlib::Outcome again = qvlib::Run({"push", library.Path(), server.DsnPath()});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find(qvlib::Utf8("已有定额库的表")), std::string::npos) << again.err;
    EXPECT_EQ(qvlib::Run({"pull", server.DsnPath(), pulledPath}).exitCode, 2);
    // The keys the window adds next follow the uploaded ones.
    server.AdminRun("INSERT INTO \"ysdek\" (denumber, sura) VALUES ('2-2', '2.0.0')");
    std::vector<fixture::StoredQuota> stored = server.Quotas();
    // The two items of the fixture, the one with key 9 and the one just inserted without a key.
    ASSERT_EQ(stored.size(), 4u);
    // The new key is 9 + 1: the upload moved the server's counter past the highest key, not merely
    // past the number of rows. A counter left behind would sooner or later give out a key already
    // in use.
    EXPECT_EQ(stored.back().key, 10);
}

TEST(QvlibServer, AnAccessLibraryIsPushedWithEveryRow) {
    CString folder = fixture::MakeTempFolder("qvpush");
    ServerLibrary server({}, {}, EmptyDatabaseForTheOwner());
    qvlib::Outcome pushed = qvlib::Run({"push", qvlib::JetFixture("worked.mdb"), server.DsnPath()});
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err;
    CString imported = folder + "\\imported.mdb", pulled = folder + "\\pulled.mdb";
    ASSERT_EQ(qvlib::Run({"import-jet", qvlib::JetFixture("worked.mdb"), imported}).exitCode, 0);
    ASSERT_EQ(qvlib::Run({"pull", server.DsnPath(), pulled}).exitCode, 0);
    // The same Access file arrives by two routes, pushed to the server and pulled back, or
    // imported straight to a file, and both must give the same rows in the same order.
    for (const char* table : {"index", "ysdek"}) EXPECT_EQ(Rows(qvlib::DumpTable(pulled, table)), Rows(qvlib::DumpTable(imported, table))) << table;
    // Checks the number of chapters on the server itself, since two empty tables would also have
    // compared equal.
    EXPECT_EQ(server.Chapters().size(), 6u);
    fixture::RemoveTree(folder);
}

TEST(QvlibServer, CheckTellsTheRulesABrokenServerLibraryBreaks) {
    // Starts from a library that keeps the rules, so that the first check gives 0 and the row
    // inserted later accounts for the change to 1.
    ServerLibrary server({{"1.0.0", "第1章"}}, {{"1-1", "挖土方", "m3", "300", "1.0.0"}});
    qvlib::Outcome clean = qvlib::Run({"check", server.DsnPath()});
    EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    server.AdminRun("INSERT INTO \"ysdek\" (denumber, fxname, danw, unitcode, sura) VALUES ('1-1', '又一个', 'm3', 300, '1.0.0')");
    // With --json the broken rule can be looked for by its fixed name instead of a Chinese
    // sentence.
    qvlib::Outcome broken = qvlib::Run({"check", server.DsnPath(), "--json"});
    EXPECT_EQ(broken.exitCode, 1) << broken.err;
    EXPECT_NE(broken.out.find("duplicate-number"), std::string::npos) << broken.out;
    // A role without rights is told, and nothing is checked.
    server.WriteDsn(server.DsnLines("qv_stranger"));
    qvlib::Outcome refused = qvlib::Run({"check", server.DsnPath()});
    // 2 means the check could not be carried out, as opposed to 1 for a library that was read and
    // found to break a rule.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(qvlib::Utf8("没有查看此定额库的权限")), std::string::npos) << refused.err;
}
