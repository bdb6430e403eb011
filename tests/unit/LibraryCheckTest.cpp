// Which files the opening check lets through: every library the module can
// work with, whatever its row keys, column case, extra columns, journal mode
// or file attributes. The refusals are shown through the window's tests.
#include <gtest/gtest.h>

#include <functional>

#include "../../data/LibraryCheck.h"
#include "../support/LibraryFixture.h"
#include "../support/OtherConnection.h"

using fixture::Library;
using fixture::Options;

TEST(LibraryCheck, LetsEveryUsableLibraryThroughAndLeavesItAsItWas) {
    Options chineseKeys, extraColumns, ownTables;
    chineseKeys.chapterKey = "编号";
    chineseKeys.quotaKey = "Row Key";
    extraColumns.chapterExtra = ", note TEXT DEFAULT 'x', CHECK (length(suraname) <= 60)";
    extraColumns.quotaExtra = ", price REAL";
    ownTables.createChapterTable = ownTables.createQuotaTable = false;
    struct Case {
        const char* what;
        Options options;
        std::function<void(Library&)> prepare;
    };
    const Case cases[] = {
        {"an empty library", Options(), nullptr},
        {"a library with rows", Options(),
         [](Library& l) {
             l.AddChapters({{"1.0.0", "土石方工程"}});
             l.AddQuotas({{"1-1", "人工挖土方", "m3", "3", "1.0.0"}});
         }},
        {"other row key names", chineseKeys, nullptr},
        {"extra columns and constraints", extraColumns, nullptr},
        {"upper-case names, other column order, untyped columns", ownTables,
         [](Library& l) {
             l.Exec("CREATE TABLE [INDEX](SURANAME, SURA, k INTEGER PRIMARY KEY); "
                    "CREATE TABLE YSDEK(SURA, UNITCODE, DANW, FXNAME, DENUMBER, k INTEGER PRIMARY KEY)");
         }},
        {"write-ahead log journal", Options(), [](Library& l) { l.Exec("PRAGMA journal_mode=WAL"); }},
        {"read-only file", Options(), [](Library& l) { ::SetFileAttributesA(l.Path(), FILE_ATTRIBUTE_READONLY); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library(c.options);
        if (c.prepare) c.prepare(library);
        std::string before = library.FileBytes();
        LibraryVerdict verdict = CheckLibraryFile(library.Path());
        EXPECT_EQ(verdict.kind, LibraryVerdict::Usable) << verdict.table.GetString() << " " << verdict.column.GetString() << " "
                                                        << verdict.detail.GetString();
        EXPECT_TRUE(library.FileBytes() == before);
        ::SetFileAttributesA(library.Path(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Another program in the middle of a write transaction that has not yet
// touched the file holds no lock that keeps readers out.
TEST(LibraryCheck, AWriteNotYetInTheFileDoesNotKeepTheLibraryShut) {
    Library library({{"1.0.0", "土石方工程"}});
    fixture::OtherConnection other(library.Path());
    other.Exec("BEGIN IMMEDIATE; INSERT INTO [index](sura, suraname) VALUES('2.0.0', '砌筑工程')");
    DWORD start = ::GetTickCount();
    EXPECT_EQ(CheckLibraryFile(library.Path()).kind, LibraryVerdict::Usable);
    EXPECT_LT(::GetTickCount() - start, 1000u);
    other.Rollback();
}
