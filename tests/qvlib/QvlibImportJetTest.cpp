// import-jet on Access files written by Jackcess (tests/fixtures/jet) and by
// Access itself: what it brings over, and what it refuses.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// Each test works in a temporary folder of its own, which is why the snapshots of it further down
// show only what that test and the import it runs have put there.
class QvlibImportJet : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvlib"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString m_folder;
};

// What the MDBTools driver (libmdb) gives for what the file holds: text of
// length zero comes as NULL, and a character beyond the BMP as "??". The
// Access driver on Windows reads both as stored.
std::string AsTheDriverReadsIt(const std::string& line, bool mdbTools) {
    if (!mdbTools) return line;
    std::string out;
    size_t start = 0;
    // The bound is <= so that an empty field after a trailing bar still gets its turn. With no bar
    // left, end is the line's size and start goes one past it, which ends the loop.
    while (start <= line.size()) {
        size_t end = line.find('|', start);
        if (end == std::string::npos) end = line.size();
        std::string field = line.substr(start, end - start);
        // Only a text value of length zero is exactly "T:", so "row|I:1|T:|N" becomes
        // "row|I:1|N|N". Bars inside a text are written as \p and cannot split a field.
        if (field == "T:") field = "N";
        std::string mapped;
        for (size_t i = 0; i < field.size(); ++i) {
            if ((static_cast<unsigned char>(field[i]) & 0xF8) == 0xF0 && i + 3 < field.size() + 1) {
                mapped += "??";
                i += 3;
            } else {
                mapped += field[i];
            }
        }
        out += (start ? "|" : "") + mapped;
        start = end + 1;
    }
    return out;
}

TEST_F(QvlibImportJet, EveryFixtureComesOverWithItsKeysOrderNullsAndColumns) {
    for (const char* name : {"worked", "extra-columns", "nulls-and-gaps", "away-from-chapter", "beyond-gbk"}) {
        CString target = m_folder + "\\定额库\\" + name + ".mdb";
        qvlib::Outcome outcome = qvlib::Run({"import-jet", qvlib::JetFixture((std::string(name) + ".mdb").c_str()), target});
        ASSERT_EQ(outcome.exitCode, 0) << name << "\n" << outcome.err;
        EXPECT_NE(outcome.out.find(qvlib::Utf8("校验一致")), std::string::npos) << name;
        // The program's own report says which driver read the file, so the same fixtures serve
        // both drivers.
        bool mdbTools = outcome.out.find("MDBTools") != std::string::npos;
        for (const char* table : {"index", "ysdek"}) {
            std::vector<std::string> expected;
            // Column lines go through the mapping too and come out unchanged, as no field of
            // theirs is "T:". The comparison therefore covers names, declared types, values and
            // row order together.
            for (const std::string& line : qvlib::ExpectedTable(name, table)) expected.push_back(AsTheDriverReadsIt(line, mdbTools));
            EXPECT_EQ(qvlib::DumpTable(target, table), expected) << name << " [" << table << "]";
        }
        for (const std::string& skipped : qvlib::ExpectedSkippedTables(name))
            EXPECT_NE(outcome.out.find(qvlib::Utf8("未复制的表：[") + skipped + "]"), std::string::npos) << skipped;
    }
}

TEST_F(QvlibImportJet, TheImportedLibraryIsOneTheOtherCommandsUse) {
    CString target = m_folder + "\\定额库\\worked.mdb";
    ASSERT_EQ(qvlib::Run({"import-jet", qvlib::JetFixture("worked.mdb"), target}).exitCode, 0);
    EXPECT_EQ(qvlib::Run({"check", target}).exitCode, 0);
    CString away = m_folder + "\\away.mdb";
    ASSERT_EQ(qvlib::Run({"import-jet", qvlib::JetFixture("away-from-chapter.mdb"), away}).exitCode, 0);
    // The import succeeds on a library whose contents break a rule: it brings the rows over as
    // they are. Finding that is left to check (exit code 1) and mending it to repair, after which
    // check gives 0.
    EXPECT_EQ(qvlib::Run({"check", away}).exitCode, 1);
    EXPECT_EQ(qvlib::Run({"repair", away}).exitCode, 0);
    EXPECT_EQ(qvlib::Run({"check", away}).exitCode, 0);
}

TEST_F(QvlibImportJet, RefusesFilesItCannotBringOverAndWritesNothing) {
    CString text = m_folder + "\\text.mdb", existing = m_folder + "\\existing.mdb", locked = m_folder + "\\locked.mdb";
    // The text holds the words "Standard Jet DB" but not at the place or in the form of a real
    // header, so finding the phrase is not enough to accept a file.
    fixture::WriteFileBytes(text, "Standard Jet DB? no, just text");
    fixture::WriteFileBytes(existing, "keep me");
    // A copy of a fixture that imports well elsewhere, so the lock is the only reason left to
    // refuse it.
    fixture::WriteFileBytes(locked, fixture::ReadFileBytes(qvlib::JetFixture("worked.mdb")));
    CString target = m_folder + "\\定额库\\new.mdb";
    struct Case {
        CString source, target;
        const char* message;
    } cases[] = {
        {text, target, "不是 Access 数据库文件"},
        {m_folder + "\\missing.mdb", target, "不存在"},
        {qvlib::JetFixture("no-quota-table.mdb"), target, "不是定额库"},
        {qvlib::JetFixture("no-denumber.mdb"), target, "denumber"},
        {qvlib::JetFixture("worked.mdb"), existing, "已存在"},
        {locked, target, "锁定"},
    };
    fixture::ExclusiveLock lock(locked);
    ASSERT_TRUE(lock.Held());
    // Taken once the inputs are written and the lock is held, so a later difference can come only
    // from the import. The cases share new.mdb: one left behind would make the next case fail as
    // "已存在" and hide its own message.
    std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run({"import-jet", c.source, c.target});
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(qvlib::Utf8(c.message)), std::string::npos) << c.message << "\n" << outcome.err;
        EXPECT_EQ(fixture::FolderContents(m_folder), before) << c.message;
    }
}

TEST_F(QvlibImportJet, AFileWrittenByAccessItselfIsReadAndRefusedAsNotAQuotaLibrary) {
    CString sample = qvlib::AccessMadeSample();
    // A missing sample would also end with exit code 2, so its presence is settled first.
    ASSERT_TRUE(fixture::FileExists(sample)) << qvlib::Utf8(sample);
    CString target = m_folder + "\\定额库\\sample.mdb";
    std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
    qvlib::Outcome outcome = qvlib::Run({"import-jet", sample, target});
    EXPECT_EQ(outcome.exitCode, 2);
    // This is the message for a database without the quota table, not the one for a file that is
    // no Access database: the file was recognised and then turned down for what it holds.
    EXPECT_NE(outcome.err.find(qvlib::Utf8("不是定额库")), std::string::npos) << outcome.err;
    EXPECT_EQ(fixture::FolderContents(m_folder), before);
}
}  // namespace
