// export --csv and import-csv: the sheet a person reads in Excel, both ways.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// The ten column titles in sheet order. The literal stands in the source's GBK, so it goes through
// qvlib::Utf8 wherever a UTF-8 sheet is built or compared; only the GBK case of the encoding test
// uses its bytes as they are.
const char kHeader[] = "章编码,章,节编码,节,子目编码,子目,定额编号,定额名称,定额单位,计算单位\r\n";

// Each test gets a folder of its own, removed after it, so files of the same name in different
// tests never meet. In only joins a path and creates nothing.
class QvlibSheet : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvsheet"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString In(const char* name) const { return m_folder + "\\" + name; }

    // EXPECT_EQ and not ASSERT_EQ, because gtest's fatal checks need a function that returns void.
    // After a failed create the path is still returned.
    CString EmptyLibrary(const char* name) {
        CString library = In(name);
        qvlib::Outcome outcome = qvlib::Run({"create", library});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return library;
    }
    // The tests below name codes and numbers of the demo seed literally, such as 1.1.1 and 1-1, so
    // a change to the seed can break their expected rows.
    CString DemoLibrary(const char* name) {
        CString library = In(name);
        qvlib::Outcome outcome = qvlib::Run({"create", library, "--from", qvlib::SourcePath("demo/seed.txt")});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return library;
    }
    // A sheet written as UTF-8 (the GBK source literals turned back first).
    CString Sheet(const char* name, const std::string& gbkLines, const std::string& prefix = "\xEF\xBB\xBF") {
        CString path = In(name);
        fixture::WriteFileBytes(path, prefix + qvlib::Utf8(CString(kHeader)) + qvlib::Utf8(CString(gbkLines.c_str())));
        return path;
    }

    // A table's rows without their row key, sorted: what a library holds, whatever its order and numbering.
    static std::vector<std::string> Rows(const CString& library, const char* table) {
        std::vector<std::string> rows;
        // A line such as row|12|T:1-1|T:x is cut at the first bar from position 4, the one behind
        // the key, and keeps that bar: |T:1-1|T:x. Expected texts therefore begin with a bar.
        // Lines without row| in front are dropped.
        for (const std::string& line : qvlib::DumpTable(library, table))
            if (line.compare(0, 4, "row|") == 0) rows.push_back(line.substr(line.find('|', 4)));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Chapter rows as "code name" in stored order.
    static std::vector<std::string> StoredChapters(const CString& library) {
        std::vector<std::string> rows;
        // Cut one character later than in Rows: row|3|T:1.0.0|T:x gives T:1.0.0|T:x. The result
        // stays unsorted, since its order is what gets checked.
        for (const std::string& line : qvlib::DumpTable(library, "index"))
            if (line.compare(0, 4, "row|") == 0) rows.push_back(line.substr(line.find('|', 4) + 1));
        return rows;
    }

    CString m_folder;
};

// Compares the sheet's raw bytes, so that the encoding and the line ends are checked along with
// the text.
TEST_F(QvlibSheet, ExportWritesOneReadableLinePerItemUnderItsChapterSectionAndSubSection) {
    CString library = DemoLibrary("demo.mdb"), sheet = In("demo.csv");
    qvlib::Outcome outcome = qvlib::Run({"export", "--csv", library, sheet});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string bytes = fixture::ReadFileBytes(sheet);
    ASSERT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << "Excel needs the byte-order mark to read UTF-8";
    EXPECT_EQ(bytes.compare(3, strlen(qvlib::Utf8(kHeader).c_str()), qvlib::Utf8(kHeader)), 0) << bytes.substr(0, 200);
    // The calculation unit by its name, not its code; the chapters' names and codes on each line.
    EXPECT_NE(bytes.find(qvlib::Utf8("\r\n1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,1-1,人工挖一般土方 一、二类土,100m3,100m3\r\n")),
              std::string::npos);
    EXPECT_EQ(bytes.find("unitcode"), std::string::npos);
}

// Exports a library with awkward contents, imports the sheet into an empty one and compares both
// tables. Row keys may differ between the two.
TEST_F(QvlibSheet, AnExportedLibraryComesBackFromTheSheetIntoAnEmptyLibrary) {
    CString first = DemoLibrary("first.mdb");
    // Names Excel must quote (commas, quotes, line breaks), padded names,
    // text GBK cannot hold, an empty chapter, items stored apart from their chapter.
    qvlib::ExecSql(first, qvlib::Utf8(
        "INSERT INTO [index](sura, suraname) VALUES ('9.0.0', '第9章 引号\"和,逗号'), ('9.1.0', '多行' || char(13, 10) || '名称'),"
        " ('9.1.1', ' 前后空格 '), ('9.2.0', char(0x20BB7) || '空节'), ('10.0.0', '第10章');"
        "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES"
        " ('9-1', '名称, \"带引号\"', 'm' || char(0xB3), 1, '9.1.1'), ('9-2', char(0x20BB7) || '吉', 't', 5, '9.1.1'),"
        " ('1-99', '后加的定额', '100m3', 300, '1.1.1'), ('-5', '=1+2', '@m', 1, '9.1.1'), ('+6', '''引号开头', '-t', 4, '9.1.1');"));
    CString sheet = In("book.csv"), second = EmptyLibrary("second.mdb");
    ASSERT_EQ(qvlib::Run({"export", "--csv", first, sheet}).exitCode, 0);
    qvlib::Outcome outcome = qvlib::Run({"import-csv", sheet, second});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err << "\n" << fixture::ReadFileBytes(sheet);
    EXPECT_EQ(Rows(second, "index"), Rows(first, "index"));
    EXPECT_EQ(Rows(second, "ysdek"), Rows(first, "ysdek"));
    // The target began empty, so the message counts the whole sheet: the five items and five
    // chapters inserted above, plus 54 items and 28 chapters from the seed.
    EXPECT_NE(outcome.out.find(qvlib::Utf8("加入 59 条定额、33 个章节")), std::string::npos) << outcome.out;
    // Excel would run a cell starting with = + - @ as a formula: such texts stand behind an apostrophe.
    std::string bytes = fixture::ReadFileBytes(sheet);
    // Number, name and unit of item -5 each get the apostrophe; the last field is plain m, the
    // name of unit code 1.
    EXPECT_NE(bytes.find(qvlib::Utf8(",'-5,'=1+2,'@m,m\r\n")), std::string::npos) << bytes;
    // The stored name already begins with an apostrophe and gets a second one, so taking one off
    // on import gives back the stored text.
    EXPECT_NE(bytes.find(qvlib::Utf8(",'+6,''引号开头,'-t,t\r\n")), std::string::npos) << bytes;
    // The rows stand where the window places them: check finds only the text GBK cannot hold, as in the first.
    qvlib::Outcome check = qvlib::Run({"check", second, "--json"});
    EXPECT_NE(check.out.find("\"count\": 3"), std::string::npos) << check.out;
    // The three are the superscript three in the unit of item 9-1 and the character U+20BB7 in the
    // names of item 9-2 and chapter 9.2.0. As the total count is 3 too, check reports nothing
    // else.
    size_t notGbk = 0;
    for (size_t at = check.out.find("\"not-gbk\""); at != std::string::npos; at = check.out.find("\"not-gbk\"", at + 1)) ++notGbk;
    EXPECT_EQ(notGbk, 3u) << check.out;
}

// Imports the same lines in each encoding into a fresh demo library. The new chapter's codes are
// blank, so lines of one chapter can be joined only by its name.
TEST_F(QvlibSheet, ASheetSavedByExcelInGbkOrUtf8IsReadWithQuotesLineBreaksAndNewChapters) {
    // As Excel writes: CRLF, quotes only where needed, doubled quotes, a line break inside quotes.
    std::string lines =
        "1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,1-50,\"挖土, \"\"加深\"\"\",100m3,100m3\r\n"
        ",第7章 新章,,新节,,,7-1,\"两行\r\n名称\",m2,m2\r\n"
        ",第7章 新章,,新节,,,7-2,第二条,m2,100m2\r\n"
        ",第7章 新章,,另一节,,子目甲,7-3,第三条,t,t\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + qvlib::Utf8(CString(kHeader)) + qvlib::Utf8(CString(lines.c_str()))},
        {"UTF-8", qvlib::Utf8(CString(kHeader)) + qvlib::Utf8(CString(lines.c_str()))},
        {"GBK", std::string(kHeader) + lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index &c - cases needs c to be a reference into the array. It keeps the names apart:
        // UTF0.mdb, UTF1.mdb, GBK2.mdb.
        CString library = DemoLibrary((std::string(c.name).substr(0, 3) + std::to_string(&c - cases) + ".mdb").c_str());
        CString sheet = In((std::to_string(&c - cases) + ".csv").c_str());
        fixture::WriteFileBytes(sheet, c.bytes);
        qvlib::Outcome outcome = qvlib::Run({"import-csv", sheet, library});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_NE(outcome.out.find(qvlib::Utf8(CString((std::string("（") + (c.name[0] == 'G' ? "GBK" : "UTF-8") + "）").c_str()))), std::string::npos) << outcome.out;
        std::vector<std::string> quotas = Rows(library, "ysdek");
        // The I: value is the code of the calculation unit, not of the item's unit: 7-2 has unit
        // m2 and calculation unit 100m2, and is stored with 200. Item 7-3 hangs on 7.2.1, the
        // deepest level its line names.
        for (const char* expected : {"|T:1-50|T:挖土, \"加深\"|T:100m3|I:300|T:1.1.1", "|T:7-2|T:第二条|T:m2|I:200|T:7.1.0",
                                     "|T:7-3|T:第三条|T:t|I:4|T:7.2.1"})
            EXPECT_NE(std::find(quotas.begin(), quotas.end(), qvlib::Utf8(expected)), quotas.end()) << expected;
        // The dump shows the line break inside the name as the characters \r\n, hence the doubled
        // backslashes.
        EXPECT_NE(std::find(quotas.begin(), quotas.end(), qvlib::Utf8("|T:7-1|T:两行\\r\\n名称|T:m2|I:2|T:7.1.0")), quotas.end());
        // New chapters numbered past the stored ones, each section behind its chapter's rows.
        std::vector<std::string> chapters = StoredChapters(library);
        std::vector<std::string> tail(chapters.end() - 4, chapters.end());
        EXPECT_EQ(tail, (std::vector<std::string>{qvlib::Utf8("T:7.0.0|T:第7章 新章"), qvlib::Utf8("T:7.1.0|T:新节"),
                                                  qvlib::Utf8("T:7.2.0|T:另一节"), qvlib::Utf8("T:7.2.1|T:子目甲")}));
        EXPECT_EQ(qvlib::Run({"check", library}).exitCode, 0);
    }
}

// The expected chapter list is built from the one read before the import, so a stored row that
// moved or changed its code or name would show as well.
TEST_F(QvlibSheet, NewRowsBetweenStoredOnesAreStoredBehindTheirParentsRows) {
    CString library = DemoLibrary("demo.mdb");
    std::vector<std::string> before = StoredChapters(library);
    // A new section of chapter 1, a new sub-section of section 1.1.0, a new chapter, a new section of chapter 2.
    CString sheet = Sheet("s.csv",
                          "1.0.0,第1章 土石方工程,,第9节 新节,,,1-90,新定额,m3,m3\r\n"
                          "1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,,4 新子目,1-91,新子目的定额,m3,m3\r\n"
                          ",第9章 新章,,,,,9-1,新章的定额,m,m\r\n"
                          "2.0.0,第2章 桩与地基基础工程,,新的节,,,2-90,x,t,t\r\n");
    qvlib::Outcome outcome = qvlib::Run({"import-csv", sheet, library});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::vector<std::string> expected = before;
    // Searches afresh on each call, because an insert into the vector invalidates iterators. A
    // failing ASSERT_NE leaves only this lambda, and the test goes on.
    auto insertBefore = [&](const char* code, const char* row) {
        auto at = std::find_if(expected.begin(), expected.end(), [&](const std::string& r) { return r.compare(0, strlen(code) + 2, std::string("T:") + code) == 0; });
        ASSERT_NE(at, expected.end()) << code;
        expected.insert(at, qvlib::Utf8(row));
    };
    // A parent's rows end just before the next row of its own level or above: chapter 1 ends
    // before 2.0.0, section 1.1.0 before 1.2.0. The code continues the stored numbering whatever
    // the name says, so 第9节 becomes 1.4.0.
    insertBefore("2.0.0", "T:1.4.0|T:第9节 新节");
    insertBefore("1.2.0", "T:1.1.4|T:4 新子目");
    insertBefore("3.0.0", "T:2.3.0|T:新的节");
    // No later chapter follows, so this one goes to the end, as 7.0.0 although its name says 第9章.
    expected.push_back(qvlib::Utf8("T:7.0.0|T:第9章 新章"));
    EXPECT_EQ(StoredChapters(library), expected);
    qvlib::Outcome check = qvlib::Run({"check", library});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    std::vector<std::string> quotas = Rows(library, "ysdek");
    for (const char* added : {"|T:1-90|T:新定额|T:m3|I:3|T:1.4.0", "|T:1-91|T:新子目的定额|T:m3|I:3|T:1.1.4", "|T:9-1|T:新章的定额|T:m|I:1|T:7.0.0",
                              "|T:2-90|T:x|T:t|I:4|T:2.3.0"})
        EXPECT_NE(std::find(quotas.begin(), quotas.end(), qvlib::Utf8(added)), quotas.end()) << added;
}

// Imports one sheet of good and bad lines twice: plainly, where a refusal stops the whole import,
// then with --skip-bad, where the good lines go in.
TEST_F(QvlibSheet, RefusedRowsAreListedByLineAndNothingIsWrittenUnlessTheyAreSkipped) {
    CString library = DemoLibrary("demo.mdb");
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,1-1,已有的编号,m3,m3", "定额编号重复！"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-1,单位不在目录中,m3,立方", "计算单位不合法"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-2,,m3,m3", "有编辑项为空！"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,1234567890,编号太长,m3,m3", "定额编号不能超过9个字！"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-3,单位太长,一二三四五六七八九,m3", "定额单位不能超过8个字！"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,,,8-4,节下有子目,m3,m3", "该章节下有下一级子章节,不能增加定额!"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-5,第一次,m3,m3", ""},  // accepted
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-5,同一表中重复,m3,m3", "定额编号重复！"},
        {"1.0.0,第1章 土石方工程,,,1.1.9,没有节的子目,8-6,x,m3,m3", "子目没有所属的节"},
        {"1.0.0,第1章 土石方工程,2.5.0,别章的节,,,8-7,x,m3,m3", "节编码 2.5.0 与所属章节的编码 1.0.0 不符"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,,,,", ""},  // a chapter line, accepted
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,1-1,,,,", ""},  // placeholder, replaced below
        {",,,,,,8-8,没有章节,m3,m3", "定额没有所属的章节"},
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,\"8-9\",引号,m3,m3", ""},  // accepted
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,9-9,新子目下的定额,m3,m3", ""},  // accepted
        {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,9-9a,x,m3,m3", ""},  // placeholder
    };
    // Under a sub-section holding items no sub-chapter is made; a blank line is no row.
    cases[11] = {"1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,,,,\r\n,,,,,,,,,", ""};
    cases[15] = {"2.0.0,第2章 桩与地基基础工程,2.1.0,第1节 打桩工程,2.1.1,1 打预制桩,,,,,extra", "多于 10 列"};
    std::string lines;
    for (const Case& c : cases) lines += std::string(c.line) + "\r\n";
    CString sheet = Sheet("bad.csv", lines);
    // Raw dumps with their row keys, so an import that only renumbered the rows would be noticed
    // too.
    std::vector<std::string> before = qvlib::DumpTable(library, "ysdek"), chaptersBefore = qvlib::DumpTable(library, "index");

    qvlib::Outcome outcome = qvlib::Run({"import-csv", sheet, library});
    EXPECT_EQ(outcome.exitCode, 2);
    int line = 2, refused = 0;
    for (const Case& c : cases) {
        if (*c.reason) {
            ++refused;
            std::string expected = qvlib::Utf8(CString(("第 " + std::to_string(line) + " 行：" + c.reason).c_str()));
            EXPECT_NE(outcome.err.find(expected), std::string::npos) << expected << "\n" << outcome.err;
        }
        line += c.line == cases[11].line ? 2 : 1;
    }
    EXPECT_NE(outcome.err.find(qvlib::Utf8(CString((std::to_string(refused) + " 行被拒，定额库未改动").c_str()))), std::string::npos)
        << outcome.err;
    EXPECT_EQ(qvlib::DumpTable(library, "ysdek"), before);
    EXPECT_EQ(qvlib::DumpTable(library, "index"), chaptersBefore);

    // The first run changed nothing, so the same library serves again. Exit code 1 marks an import
    // that was done but left lines out, against 2 for none.
    outcome = qvlib::Run({"import-csv", sheet, library, "--skip-bad"});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.out.find(qvlib::Utf8(CString(("加入 3 条定额、0 个章节；跳过了 " + std::to_string(refused) + " 行被拒的行（--skip-bad）").c_str()))),
              std::string::npos)
        << outcome.out;
    std::vector<std::string> quotas = Rows(library, "ysdek");
    for (const char* added : {"|T:8-5|T:第一次|T:m3|I:3|T:1.1.1", "|T:8-9|T:引号|T:m3|I:3|T:1.1.1", "|T:9-9|T:新子目下的定额|T:m3|I:3|T:1.1.1"})
        EXPECT_NE(std::find(quotas.begin(), quotas.end(), qvlib::Utf8(added)), quotas.end()) << added;
    EXPECT_EQ(quotas.size(), before.size() - 6 + 3);  // six column lines before
    // The accepted lines name only chapters that are stored already, so none is added here either.
    EXPECT_EQ(qvlib::DumpTable(library, "index"), chaptersBefore);
}

// A bad sheet, a bad target or a missing argument must end with exit code 2 and a message giving
// the cause.
TEST_F(QvlibSheet, ASheetThatIsNoExportOrALibraryThatIsNoneIsRefusedWhole) {
    CString library = DemoLibrary("demo.mdb");
    fixture::WriteFileBytes(In("other.csv"), "a,b,c\r\n1,2,3\r\n");
    fixture::WriteFileBytes(In("open.csv"), qvlib::Utf8(CString(kHeader)) + "1.0.0,\"never closed\r\n");
    fixture::WriteFileBytes(In("plain.mdb"), "just text");
    CString good = Sheet("good.csv", "1.0.0,第1章 土石方工程,1.1.0,第1节 人工土石方,1.1.1,1 人工挖土方,8-1,x,m3,m3\r\n");
    struct Case {
        std::vector<CString> args;
        const char* message;
    } cases[] = {
        {{"import-csv", In("other.csv"), library}, "表格的第一行应是表头"},
        {{"import-csv", In("open.csv"), library}, "第 2 行的引号没有结束"},
        {{"import-csv", In("none.csv"), library}, "无法读取文件"},
        {{"import-csv", good, In("plain.mdb")}, "不是"},
        {{"import-csv", good}, "import-csv 需要表格文件路径和定额库路径"},
    };
    std::vector<std::string> before = qvlib::DumpTable(library, "ysdek");
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(qvlib::Utf8(c.message)), std::string::npos) << c.message << "\n" << outcome.err;
    }
    EXPECT_EQ(qvlib::DumpTable(library, "ysdek"), before);
    // A target that is no library must keep its bytes as they were.
    EXPECT_EQ(fixture::ReadFileBytes(In("plain.mdb")), "just text");
}
}  // namespace
