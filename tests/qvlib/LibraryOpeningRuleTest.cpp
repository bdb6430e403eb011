// The library tool opens exactly the files the window's opening check lets
// through: both read the same header, the same tables and columns, and
// refuse a file cut short.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>

#include "../../data/LibraryCheck.h"
#include "../../rules/LibraryFile.h"
#include "../support/LibraryFixture.h"

using fixture::Library;
using fixture::Options;

// Builds one small library file for each case and puts it to both CheckLibraryFile and
// CLibraryFile::Open, which must agree with the case's usable flag and so with each other. A case
// starts from Options, which decides the tables the fixture makes, and its prepare step then adds
// rows, makes tables of its own or damages the file.
TEST(LibraryOpeningRule, TheToolOpensWhatTheWindowOpensAndRefusesWhatItRefuses) {
    Options ownTables, noQuotaTable;
    // With both tables switched off, the prepare step can create them in its own shape without
    // meeting existing ones.
    ownTables.createChapterTable = ownTables.createQuotaTable = false;
    noQuotaTable.createQuotaTable = false;
    struct Case {
        const char* what;
        Options options;
        std::function<void(Library&)> prepare;
        bool usable;
    };
    const Case cases[] = {
        {"a library with rows", Options(), [](Library& l) { l.AddChapters({{"1.0.0", "土石方工程"}}); }, true},
        {"upper-case names and untyped columns", ownTables,
         [](Library& l) {
             // Differs from the usual tables in letter case, column order, missing types and the
             // name of the key column; none of these may make the file unusable.
             l.Exec("CREATE TABLE [INDEX](SURANAME, SURA, k INTEGER PRIMARY KEY); "
                    "CREATE TABLE YSDEK(SURA, UNITCODE, DANW, FXNAME, DENUMBER, k INTEGER PRIMARY KEY)");
         },
         true},
        {"no quota table", noQuotaTable, nullptr, false},
        {"a quota table without danw", ownTables,
         [](Library& l) {
             // Everything but danw is present, so a refusal can only come from the column check.
             l.Exec("CREATE TABLE [index](id INTEGER PRIMARY KEY, sura, suraname); "
                    "CREATE TABLE ysdek(id INTEGER PRIMARY KEY, denumber, fxname, unitcode, sura)");
         },
         false},
        {"a file cut short after its first page", Options(),
         [](Library& l) {
             l.AddChapters({{"1.0.0", "土石方工程"}, {"1.1.0", "人工土方"}});
             std::string bytes = l.FileBytes();
             // The first 4096 bytes still hold the SQLite header, so a check of the header alone
             // would accept this file.
             fixture::WriteFileBytes(l.Path(), bytes.substr(0, 4096));
         },
         false},
        {"text", Options(), [](Library& l) { fixture::WriteFileBytes(l.Path(), "SQLite format 3 is what it says"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library library(c.options);
        // The case without a quota table passes nullptr, which makes an empty std::function;
        // calling that would throw.
        if (c.prepare) c.prepare(library);
        EXPECT_EQ(CheckLibraryFile(library.Path()).kind == LibraryVerdict::Usable, c.usable);
        std::wstring message;
        std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(library.Path().ToUtf16(), message);
        EXPECT_EQ(file != nullptr, c.usable) << CString::FromUtf16(message.c_str()).GetString();
        if (!c.usable) EXPECT_NE(message.find(L"不是定额库"), std::wstring::npos) << CString::FromUtf16(message.c_str()).GetString();
    }
}
