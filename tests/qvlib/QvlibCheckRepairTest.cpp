// check and repair on libraries that other programs have touched.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// Runs check and repair on a library that create has just made and that direct SQL has then filled
// with good or broken rows. The tests look at the exit code, the printed findings, the stored rows
// and the bytes of the file. Comparing bytes shows that check, and a repair with nothing it may
// move, leave the library untouched, while a repair that does move rows leaves one backup beside
// it.
class QvlibCheckRepair : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fixture::MakeTempFolder("qvlib");
        m_library = m_folder + "\\定额库\\库.mdb";
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a library
        // that was not created.
        ASSERT_EQ(qvlib::Run({"create", m_library}).exitCode, 0);
    }
    void TearDown() override { fixture::RemoveTree(m_folder); }

    // Gives the second cell of each row in dump order, type mark included. In
    // "row|I:10|T:1.2.0|T:第2节|T:d" the bar after the key is at 8, so start is 9 and the next bar
    // at 16 gives "T:1.2.0". This relies on sura being the column right after the row key.
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const std::string& line : qvlib::DumpTable(m_library, "index")) {
            if (line.compare(0, 4, "row|") != 0) continue;
            size_t start = line.find('|', 4) + 1;
            codes.push_back(line.substr(start, line.find('|', start) - start));
        }
        return codes;
    }
    // Looks in the library's own folder, where repair puts its copy, and knows a backup by ".bak-"
    // in its name.
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        for (const auto& entry : fixture::FolderContents(m_folder + "\\定额库"))
            if (entry.first.find(".bak-") != std::string::npos) names.push_back(entry.first);
        return names;
    }

    CString m_folder, m_library;
};

TEST_F(QvlibCheckRepair, ACleanLibraryPassesWithExitCodeZero) {
    // The three levels are stored in book order and the item hangs on 1.1.1, which has nothing
    // beneath it; a chapter with children would be reported as quota-under-parent.
    qvlib::ExecSql(m_library, qvlib::Utf8("INSERT INTO [index](sura, suraname) VALUES ('1.0.0', '第1章'), ('1.1.0', '第1节'), ('1.1.1', '子目');"
                                          "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES ('1-1', '甲', '10m3', 30, '1.1.1');"));
    qvlib::Outcome outcome = qvlib::Run({"check", m_library});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out;
    EXPECT_NE(outcome.out.find(qvlib::Utf8("未发现问题")), std::string::npos);
}

// One row for each rule; every finding names its table and row key.
TEST_F(QvlibCheckRepair, CheckReportsEachBrokenRuleWithItsRowKeyAndChangesNothing) {
    // The keys are given outright so that the findings can be named, and the two tables use
    // separate ranges, 1 to 8 and 11 to 19, so a key alone tells the row. Of two equal rows the
    // later one is reported: 5 and not 3, 14 and not 13. Row 4 is misplaced because 1.2.0 is
    // stored after 2.0.0 has begun. Rows 8 and 19 hold U+20BB7 and U+00B3, which GBK has no code
    // for.
    qvlib::ExecSql(m_library, qvlib::Utf8(
        "INSERT INTO [index](编号, sura, suraname) VALUES (1, '1.0.0', '第1章'), (2, '1.1.0', '第1节'), (3, '2.0.0', '第2章'),"
        " (4, '1.2.0', '放错的节'), (5, '2.0.0', '重复的章'), (6, '3.0', '坏编码'), (7, '3.0.0', ''), (8, '4.0.0', char(0x20BB7));"
        "INSERT INTO [ysdek](编号, denumber, fxname, danw, unitcode, sura) VALUES"
        " (11, '1-1', '无此章', 'm', 1, '9.0.0'), (12, '1-2', '挂在有下级的章', 'm', 1, '1.0.0'),"
        " (13, '1-3', '甲', 'm', 1, '1.1.0'), (14, '1-3', '同章重号', 'm', 1, '1.1.0'), (15, '1-5', '乙', 'm', 7, '1.1.0'),"
        " (16, '1-6', '', 'm', 1, '1.1.0'), (17, '1234567890', '长编号', 'm', 1, '1.1.0'), (18, '1-8', '长单位', '123456789', 1, '1.1.0'),"
        " (19, '1-9', 'm' || char(0xB3), 'm', 1, '1.1.0');"));
    std::string before = fixture::ReadFileBytes(m_library);
    qvlib::Outcome outcome = qvlib::Run({"check", m_library, "--json"});
    EXPECT_EQ(outcome.exitCode, 1);
    struct Expected {
        const char* table;
        const char* key;
        const char* kind;
    } expected[] = {
        {"index", "4", "misplaced"},      {"index", "5", "duplicate-code"},       {"index", "6", "malformed-code"},
        {"index", "7", "empty-field"},    {"index", "8", "not-gbk"},              {"ysdek", "11", "orphan-quota"},
        {"ysdek", "12", "quota-under-parent"}, {"ysdek", "14", "duplicate-number"}, {"ysdek", "15", "unknown-unit"},
        {"ysdek", "16", "empty-field"},   {"ysdek", "17", "number-too-long"},     {"ysdek", "18", "unit-too-long"},
        {"ysdek", "19", "not-gbk"},
    };
    for (const Expected& e : expected) {
        // Builds the opening of a JSON finding, so the order of these three fields and the spacing
        // between them are part of what is tested.
        std::string finding = std::string("{\"table\": \"") + e.table + "\", \"key\": \"" + e.key + "\", \"kind\": \"" + e.kind + "\"";
        EXPECT_NE(outcome.out.find(finding), std::string::npos) << finding << "\n" << outcome.out;
    }
    // Row 13 keeps every rule; rows 1 to 3 too. Nothing is found twice.
    for (const char* key : {"\"key\": \"13\"", "\"key\": \"1\"", "\"key\": \"2\"", "\"key\": \"3\""})
        EXPECT_EQ(outcome.out.find(key), std::string::npos) << key;
    // Five findings in index and eight in ysdek make 13, so with all of them found above there is
    // no room for an unexpected one.
    EXPECT_NE(outcome.out.find("\"count\": 13"), std::string::npos) << outcome.out;
    // The text form gives the same findings, one a line, and a summary.
    qvlib::Outcome text = qvlib::Run({"check", m_library});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.out.find(qvlib::Utf8("[index] 编号 4：")), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(qvlib::Utf8("发现 13 个问题")), std::string::npos) << text.out;
    // Compared after both runs, so neither the JSON form nor the text form may write to the
    // library.
    EXPECT_EQ(fixture::ReadFileBytes(m_library), before);
}

TEST_F(QvlibCheckRepair, RepairMovesRowsBackBehindTheirChapterKeepingEveryColumn) {
    // The rows get keys 1 to 9 in this order. 1.2.0 and 1.2.1 stand behind chapter 2, and 3.1.0
    // comes before its chapter 3.0.0 exists. 2.5.0 follows 2.1.0 with numbers left out between
    // them, which is a gap and not a wrong place. The added note column shows whether a moved row
    // keeps columns that create does not make.
    qvlib::ExecSql(m_library, qvlib::Utf8(
        "ALTER TABLE [index] ADD COLUMN note TEXT;"
        "INSERT INTO [index](sura, suraname, note) VALUES ('1.0.0', '第1章', 'a'), ('1.1.0', '第1节', 'b'), ('2.0.0', '第2章', 'c'),"
        " ('1.2.0', '第2节', 'd'), ('1.2.1', '子目', NULL), ('2.1.0', '第2章第1节', 'f'), ('3.1.0', '没有第3章', 'g'),"
        " ('2.5.0', '第5节', 'h'), ('3.0.0', '第3章', 'i');"));
    std::string original = fixture::ReadFileBytes(m_library);
    qvlib::Outcome outcome = qvlib::Run({"repair", m_library});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    // The whole order is compared: 1.2.0 goes behind 1.1.0 and takes its child 1.2.1 along, and
    // 3.1.0 ends up behind 3.0.0.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"T:1.0.0", "T:1.1.0", "T:1.2.0", "T:1.2.1", "T:2.0.0", "T:2.1.0", "T:2.5.0",
                                                 "T:3.0.0", "T:3.1.0"}));
    std::vector<std::string> rows = qvlib::DumpTable(m_library, "index");
    // Moving a row gives it a new key. 1.2.0 was row 4 and 1.2.1 row 5; they come back as 10 and
    // 11, past the highest old key 9. The note of the first is still 'd' and that of the second
    // still NULL, shown as N.
    EXPECT_NE(std::find(rows.begin(), rows.end(), qvlib::Utf8("row|I:10|T:1.2.0|T:第2节|T:d")), rows.end()) << rows[3];
    EXPECT_NE(std::find(rows.begin(), rows.end(), qvlib::Utf8("row|I:11|T:1.2.1|T:子目|N")), rows.end());
    // The byte copy beside it holds the library as it was.
    std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    // The time stamp cannot be known beforehand, so only its first digit and the length of the
    // whole name are tested.
    EXPECT_EQ(backups[0].find("库.mdb.bak-2"), 0u) << backups[0];
    EXPECT_EQ(backups[0].size(), std::string("库.mdb.bak-YYYYMMDD-HHMMSS").size()) << backups[0];
    EXPECT_EQ(fixture::ReadFileBytes(m_folder + "\\定额库\\" + backups[0].c_str()), original);
    EXPECT_EQ(qvlib::Run({"check", m_library}).exitCode, 0);
    // A second run finds nothing to move and writes nothing.
    std::string repaired = fixture::ReadFileBytes(m_library);
    outcome = qvlib::Run({"repair", m_library});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.out.find(qvlib::Utf8("未改动")), std::string::npos);
    EXPECT_EQ(fixture::ReadFileBytes(m_library), repaired);
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(QvlibCheckRepair, RepairReportsWhatItMayNotChange) {
    // Two chapters carry the code 1.0.0, so 1.1.0 has no single chapter to be moved behind, and
    // the item names chapter 8.0.0, which does not exist. Both need a decision by a person.
    qvlib::ExecSql(m_library, qvlib::Utf8(
        "INSERT INTO [index](sura, suraname) VALUES ('1.0.0', '第1章'), ('1.0.0', '又一个第1章'), ('2.0.0', '第2章'), ('1.1.0', '哪个第1章？');"
        "INSERT INTO [ysdek](denumber, fxname, danw, unitcode, sura) VALUES ('1', '甲', 'm', 1, '8.0.0');"));
    std::string before = fixture::ReadFileBytes(m_library);
    qvlib::Outcome outcome = qvlib::Run({"repair", m_library});
    // Exit code 1 means that problems remain, although the command itself ran.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.out.find(qvlib::Utf8("未改动")), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(qvlib::Utf8("重复")), std::string::npos);
    EXPECT_NE(outcome.out.find("8.0.0"), std::string::npos);
    EXPECT_EQ(fixture::ReadFileBytes(m_library), before);
    // A backup belongs to a write; where nothing is changed, none is left behind.
    EXPECT_TRUE(Backups().empty());
}
}  // namespace
