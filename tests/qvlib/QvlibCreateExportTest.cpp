// create, export and create --from: new libraries, the readable text, CSV,
// and the round trip from a library to text and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// Creates libraries, exports them as text or CSV, and builds new libraries from that text, all
// inside one temporary folder per test. Round trips compare table dumps of the first and second
// library, whole where the order is kept and sorted without row keys where the export regroups
// items. The refusal tests compare the folder's contents before and after, so that a command
// ending with 2 is also shown to have written nothing.
class QvlibCreateExport : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvlib"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString In(const char* name) const { return m_folder + "\\" + name; }

    // Rows without their row key, which a new library numbers afresh.
    static std::vector<std::string> RowsWithoutKeys(const CString& library, const char* table) {
        // Cuts at the bar after the key cell and keeps that bar: "row|I:1|T:1.0.0|T:x" becomes
        // "|T:1.0.0|T:x". Lines that describe columns are left out.
        std::vector<std::string> rows;
        for (const std::string& line : qvlib::DumpTable(library, table))
            if (line.compare(0, 4, "row|") == 0) rows.push_back(line.substr(line.find('|', 4)));
        return rows;
    }

    CString m_folder;
};

TEST_F(QvlibCreateExport, CreateWritesTheTwoTablesAndTheIndexIntoANewLibraryFolder) {
    CString library = In("定额库\\新库.mdb");
    qvlib::Outcome outcome = qvlib::Run({"create", library});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // A dump lists the columns first and then the rows, so an exact match also shows that the new
    // table is empty.
    EXPECT_EQ(qvlib::DumpTable(library, "index"),
              (std::vector<std::string>{qvlib::Utf8("column 编号 INTEGER"), "column sura TEXT", "column suraname TEXT"}));
    EXPECT_EQ(qvlib::DumpTable(library, "ysdek"),
              (std::vector<std::string>{qvlib::Utf8("column 编号 INTEGER"), "column denumber TEXT", "column fxname TEXT", "column danw TEXT",
                                        "column unitcode INTEGER", "column sura TEXT"}));
    // The result of the query is carried into a table that can be dumped: each matching index
    // definition adds one row to [index]. Both statements go in one call because a TEMP table
    // lasts only as long as its connection. SQLite's LIKE takes the square brackets literally.
    qvlib::ExecSql(library, "CREATE TEMP TABLE seen AS SELECT sql FROM sqlite_master WHERE type = 'index' AND sql LIKE '%[ysdek](sura, denumber)%';"
                            "INSERT INTO [index](sura, suraname) SELECT '1.0.0', 'x' FROM seen;");
    // Three column lines and one row make 4; without the index no row is inserted and the size
    // stays 3.
    EXPECT_EQ(qvlib::DumpTable(library, "index").size(), 4u) << "the index on [ysdek](sura, denumber) is missing";
    // The row key is numbered by the database, from 1.
    EXPECT_EQ(qvlib::DumpTable(library, "index").back(), "row|I:1|T:1.0.0|T:x");
}

TEST_F(QvlibCreateExport, CreateRefusesWhatItMustNotTouchAndWritesNothing) {
    fixture::WriteFileBytes(In("已有.mdb"), "not mine");
    fixture::WriteFileBytes(In("seed.txt"), qvlib::Utf8("第1章\n    没有节的子目\n"));
    // Written without Utf8, so the bytes stay GBK and cannot be read as UTF-8.
    fixture::WriteFileBytes(In("gbk.txt"), "第1章\n");
    struct Case {
        std::vector<CString> args;
        const char* message;
    } cases[] = {
        {{"create", In("已有.mdb")}, "文件已存在"},
        {{"create", In("别的文件夹\\库.mdb")}, "文件夹不存在"},
        {{"create", In("库.mdb"), "--from", In("没有.txt")}, "无法读取文件"},
        {{"create", In("库.mdb"), "--from", In("seed.txt")}, "第 2 行：子目出现在任何节之前"},
        {{"create", In("库.mdb"), "--from", In("gbk.txt")}, "不是 UTF-8"},
    };
    // One snapshot serves all cases, since none may change the folder. The three --from cases
    // share the target 库.mdb, so a file left by one would also make the next fail for another
    // reason.
    std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(qvlib::Utf8(c.message)), std::string::npos) << c.message << "\n" << outcome.err;
        EXPECT_EQ(fixture::FolderContents(m_folder), before) << c.message;
    }
}

TEST_F(QvlibCreateExport, TheDemoLibraryComesBackFromItsExportRowForRow) {
    CString first = In("demo.mdb"), text = In("demo.txt"), second = In("again.mdb");
    ASSERT_EQ(qvlib::Run({"create", first, "--from", qvlib::SourcePath("demo/seed.txt")}).exitCode, 0);
    ASSERT_EQ(qvlib::Run({"export", first, text}).exitCode, 0);
    qvlib::Outcome outcome = qvlib::Run({"create", second, "--from", text});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // Row keys are compared too: the seed's rows are stored in book order, so the second library
    // numbers them just as the first did.
    for (const char* table : {"index", "ysdek"}) EXPECT_EQ(qvlib::DumpTable(first, table), qvlib::DumpTable(second, table)) << table;
    std::vector<std::string> chapters = qvlib::DumpTable(first, "index");
    // Guards the index below; elements 0 to 2 are the column lines, so the first chapter is
    // element 3.
    ASSERT_GT(chapters.size(), 5u);
    EXPECT_EQ(chapters[3], qvlib::Utf8("row|I:1|T:1.0.0|T:第1章 土石方工程"));
    // The text is the seed's format: indentation and "- number | name | unit | calculation unit".
    std::string exported = fixture::ReadFileBytes(text);
    EXPECT_NE(exported.find(qvlib::Utf8("\n  [1.1.0] 第1节 人工土石方\n    [1.1.1] 1 人工挖土方\n      - 1-1 | 人工挖一般土方 一、二类土 | 100m3 | 100m3\n")),
              std::string::npos);
}

TEST_F(QvlibCreateExport, AnOddLibraryComesBackFromItsExportRowForRow) {
    CString first = In("odd.mdb"), text = In("odd.txt"), second = In("again.mdb");
    ASSERT_EQ(qvlib::Run({"create", first}).exitCode, 0);
    // NULLs, empty and padded texts, separators, quotes and line breaks in
    // names, text GBK cannot hold, codes out of order or malformed, a unit
    // code outside the catalogue, items of no chapter, items stored apart
    // from their chapter.
    qvlib::ExecSql(first, qvlib::Utf8(
        "INSERT INTO [index](sura, suraname) VALUES ('2.0.0', ' 前后有空格 '), ('1.1.0', '名称|带 \"引号\" 和 \\ 反斜杠'),"
        " (NULL, '无编码'), ('3.0.0', NULL), ('x]y', '') , ('4.0.0', '#不是注释'), ('5.0.0', '- 不是定额'),"
        " ('6.0.0', '多行' || char(10) || '名称'), ('7.0.0', char(0x20BB7) || ' m' || char(0xB3));"
        "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES"
        " ('1', '甲', 'm', 1, '2.0.0'), ('2', '乙', 'm', 7, '1.1.0'), ('3', NULL, '', NULL, '2.0.0'),"
        " ('4', '无章节', 'kg', 5, '9.9.9'), ('5', '空章节', 'kg', 5, NULL), ('6', '文字代码', 't', 'abc', '3.0.0'),"
        " ('\\N', '@ 不是编码', '10m', 10, 'x]y'), ('7', 'm' || char(0xB3) || char(0x20BB7), 'm' || char(0xB3), 3, '7.0.0');"));
    ASSERT_EQ(qvlib::Run({"export", first, text}).exitCode, 0);
    qvlib::Outcome outcome = qvlib::Run({"create", second, "--from", text});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err << "\n" << fixture::ReadFileBytes(text);
    // The chapters keep their stored order; the items come back in book order, each under its chapter.
    EXPECT_EQ(qvlib::DumpTable(first, "index"), qvlib::DumpTable(second, "index")) << fixture::ReadFileBytes(text);
    std::vector<std::string> firstItems = RowsWithoutKeys(first, "ysdek"), secondItems = RowsWithoutKeys(second, "ysdek");
    // Sorted because the export groups items by chapter: item 3 of 2.0.0 was stored after item 2
    // of 1.1.0 but is written beside item 1. Repeated rows would still be counted, which a set
    // would lose.
    std::sort(firstItems.begin(), firstItems.end());
    std::sort(secondItems.begin(), secondItems.end());
    EXPECT_EQ(firstItems, secondItems) << fixture::ReadFileBytes(text);
}

TEST_F(QvlibCreateExport, ItemsStoredLaterComeUnderTheirChapterInTheText) {
    CString library = In("demo.mdb"), text = In("demo.txt");
    ASSERT_EQ(qvlib::Run({"create", library, "--from", qvlib::SourcePath("demo/seed.txt")}).exitCode, 0);
    // Added after every other item, as the window stores a new item.
    qvlib::ExecSql(library, qvlib::Utf8("INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES"
                                        " ('1-1a', '后加的一', '100m3', 300, '1.1.1'), ('9-1', '无章节', 'm', 1, '9.9.9'),"
                                        " ('1-1b', '后加的二', '100m3', 300, '1.1.1');"));
    ASSERT_EQ(qvlib::Run({"export", library, text}).exitCode, 0);
    std::string exported = fixture::ReadFileBytes(text);
    // The expected piece runs from the last seeded item up to the next chapter line, so the added
    // items must stand exactly between, in the order they were stored. Their unitcode 300 is
    // written as the calculation unit 100m3.
    EXPECT_NE(exported.find(qvlib::Utf8("      - 1-3 | 人工挖一般土方 四类土 | 100m3 | 100m3\n"
                                        "      - 1-1a | 后加的一 | 100m3 | 100m3\n"
                                        "      - 1-1b | 后加的二 | 100m3 | 100m3\n"
                                        "    [1.1.2] 2 人工挖沟槽、基坑\n")),
              std::string::npos)
        << exported;
    // A chapter that exists must not be opened a second time by an @ line for its late items.
    EXPECT_EQ(exported.find("@ 1.1.1"), std::string::npos) << exported;
    // Only an item of no chapter stands apart, at the end.
    EXPECT_NE(exported.find("\n@ 9.9.9\n  - 9-1 |"), std::string::npos) << exported;
    CString again = In("again.mdb");
    qvlib::Outcome outcome = qvlib::Run({"create", again, "--from", text});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // Keys are left out because 1-1a and 1-1b move forward in the text and so get other numbers in
    // the new library.
    std::vector<std::string> before = RowsWithoutKeys(library, "ysdek"), after = RowsWithoutKeys(again, "ysdek");
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST_F(QvlibCreateExport, ExportWithoutAFileWritesTheTextToStandardOutput) {
    CString library = In("demo.mdb");
    ASSERT_EQ(qvlib::Run({"create", library, "--from", qvlib::SourcePath("demo/seed.txt")}).exitCode, 0);
    // No target is given, so the text itself is expected on standard output.
    qvlib::Outcome outcome = qvlib::Run({"export", library});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.out.find(qvlib::Utf8("[2.0.0] 第2章 桩与地基基础工程")), std::string::npos);
}

TEST_F(QvlibCreateExport, ExportNeverOverwritesAndRefusesWhatIsNoLibrary) {
    CString library = In("demo.mdb");
    ASSERT_EQ(qvlib::Run({"create", library, "--from", qvlib::SourcePath("demo/seed.txt")}).exitCode, 0);
    fixture::WriteFileBytes(In("out.txt"), "keep");
    fixture::WriteFileBytes(In("plain.mdb"), "just text");
    CString csvFolder = In("csv");
    CreateDirectoryA(csvFolder, nullptr);
    // Only ysdek.csv is in the way while index.csv is free; the raw export must refuse all the
    // same.
    fixture::WriteFileBytes(csvFolder + "\\ysdek.csv", "keep");
    struct Case {
        std::vector<CString> args;
        const char* message;
    } cases[] = {
        {{"export", library, In("out.txt")}, "文件已存在"},
        {{"export", "--raw", library, csvFolder}, "未覆盖"},
        {{"export", In("plain.mdb")}, "不是定额库文件"},
        {{"export", In("missing.mdb")}, "不存在"},
        {{"export", qvlib::JetFixture("worked.mdb")}, "import-jet"},
    };
    std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
    // Besides existing targets, the cases cover a source that is plain text, one that is missing,
    // and a Jet database, for which the message must name import-jet as the way to go.
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(qvlib::Utf8(c.message)), std::string::npos) << c.message << "\n" << outcome.err;
        EXPECT_EQ(fixture::FolderContents(m_folder), before) << c.message;
    }
}

TEST_F(QvlibCreateExport, CsvHoldsEveryColumnAndKeepsNullApartFromEmptyText) {
    // The CSV folder is only named here; the export has to make it.
    CString library = In("lib.mdb"), folder = In("表格");
    ASSERT_EQ(qvlib::Run({"create", library}).exitCode, 0);
    // 基价 is a column that create does not make, added to show that the export follows the table's
    // real columns and not a fixed list.
    qvlib::ExecSql(library, qvlib::Utf8("ALTER TABLE [ysdek] ADD COLUMN 基价 REAL;"
                                        "INSERT INTO [index](sura, suraname) VALUES ('1.0.0', '第1章 \"土方\"');"
                                        "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura, 基价) VALUES ('1-1', '', NULL, 300, '1.0.0', 12.5);"));
    qvlib::Outcome outcome = qvlib::Run({"export", "--raw", library, folder});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // Lines end in CRLF, text is quoted with inner quotes doubled, and numbers stand bare. The
    // byte order mark is joined on outside Utf8, because it already is UTF-8 and must not be
    // converted from GBK.
    EXPECT_EQ(fixture::ReadFileBytes(folder + "\\index.csv"),
              "\xEF\xBB\xBF" + qvlib::Utf8("\"编号\",\"sura\",\"suraname\"\r\n1,\"1.0.0\",\"第1章 \"\"土方\"\"\"\r\n"));
    // The empty fxname is written as two quotes and the NULL danw as nothing between its commas,
    // which is how a reader can tell them apart.
    EXPECT_EQ(fixture::ReadFileBytes(folder + "\\ysdek.csv"),
              "\xEF\xBB\xBF" + qvlib::Utf8("\"编号\",\"denumber\",\"fxname\",\"danw\",\"unitcode\",\"sura\",\"基价\"\r\n") +
                  "1,\"1-1\",\"\",,300,\"1.0.0\",12.5\r\n");
}
}  // namespace
