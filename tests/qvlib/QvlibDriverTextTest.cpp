// Text the Access driver could not read: MDBTools gives "??" for each
// character beyond the BMP, and both the copy and the verification read
// through it, so only the texts holding '?' can tell. The import lists
// them; with a driver that reads every character there is nothing to list.
#include <windows.h>
#include <gtest/gtest.h>

#include "../../qvlib/JetImport.h"
#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// Imports Jet fixtures with whichever Access driver the machine has and looks at the texts
// reported as questionable. CJetImport::ReadsBeyondBmp decides by driver name whether a list is
// expected at all, so the tests hold under either kind of driver. The list is tested once in the
// import's result and once as the console prints it.
class QvlibDriverText : public ::testing::Test {
protected:
    void SetUp() override { m_folder = fixture::MakeTempFolder("qvlib"); }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    std::wstring Target(const char* name) const { return (m_folder + "\\定额库\\" + name + ".mdb").ToUtf16(); }
    CString m_folder;
};

// Puts an entry on one line as table, key, column and text, the form in which the expected lists
// are written.
std::wstring Describe(const QuestionableText& entry) {
    return entry.table + L" " + std::to_wstring(entry.key) + L" " + entry.column + L" " + entry.text;
}

// Makes the lines readable in a failure message, as UTF-8 with one entry a line.
std::string Shown(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const std::wstring& line : lines) text += qvlib::Utf8(CString::FromUtf16(line.c_str())) + "\n";
    return text;
}
}  // namespace

TEST(QvlibDriverTextRule, OnlyMicrosoftsDriverIsTakenToReadBeyondTheBmp) {
    struct Case {
        const wchar_t* driver;
        bool readsAll;
    } cases[] = {
        {L"Microsoft Access Driver (*.mdb)", true},
        {L"Microsoft Access Driver (*.mdb, *.accdb)", true},
        {L"MDBToolsW", false},
        {L"MDBTools", false},
        {L"", false},
    };
    // An empty driver name counts as not reading everything, so the doubtful texts are then listed
    // and not passed over.
    for (const Case& c : cases) EXPECT_EQ(CJetImport::ReadsBeyondBmp(c.driver), c.readsAll) << CString::FromUtf16(c.driver).GetString();
}

TEST_F(QvlibDriverText, TheTextsThatCameBackHoldingQuestionMarksAreListedByTableKeyAndColumn) {
    struct Case {
        const char* fixture;
        std::vector<std::wstring> listed;  // under a driver that cannot read beyond the BMP
    } cases[] = {
        {"beyond-gbk", {L"index 1 suraname 第1章 ??野家", L"ysdek 2 fxname 钢筋 Ø12 — ☃ ??"}},
        {"worked", {}},
    };
    for (const Case& c : cases) {
        // Each fixture has its own target name, so the second import does not meet the library the
        // first one made.
        JetImportResult result = CJetImport::Run(qvlib::JetFixture((std::string(c.fixture) + ".mdb").c_str()).ToUtf16(), Target(c.fixture), L"");
        ASSERT_TRUE(result.Ok()) << c.fixture << ": " << qvlib::Utf8(CString::FromUtf16(result.reason.c_str()));
        std::vector<std::wstring> listed;
        for (const QuestionableText& entry : result.questionable) listed.push_back(Describe(entry));
        std::vector<std::wstring> expected;
        // The list stays empty under a driver that reads every character. The comparison below
        // includes order: index entries come before those of ysdek.
        if (!CJetImport::ReadsBeyondBmp(result.driver)) expected = c.listed;
        EXPECT_TRUE(listed == expected) << c.fixture << ":\n" << Shown(listed);
    }
}

TEST_F(QvlibDriverText, TheConsoleShowsTheListAfterTheImport) {
    qvlib::Outcome outcome = qvlib::Run({"import-jet", qvlib::JetFixture("beyond-gbk.mdb"), CString::FromUtf16(Target("beyond-gbk").c_str())});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The output names the driver used. The skip comes after the exit code is tested, so the
    // import itself must succeed with any driver.
    if (outcome.out.find("MDBTools") == std::string::npos) GTEST_SKIP() << "the driver reads every character";
    EXPECT_NE(outcome.out.find(qvlib::Utf8("请与原文件核对")), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(qvlib::Utf8("[ysdek] 行键 2 列 fxname")), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(qvlib::Utf8("[index] 行键 1 列 suraname")), std::string::npos) << outcome.out;
}
