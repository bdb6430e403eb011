// The import's progress and its cancellation, as a program with a progress
// bar and a Cancel button uses them: in the same process, through
// IImportProgress, the outcome a value rather than printed.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../data/StagedFile.h"
#include "../../qvlib/ImportProgress.h"
#include "../../qvlib/JetImport.h"
#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
struct Report {
    long long done, total;
    bool targetExisted, journalExisted;
};

// Records every report and cancels at the one numbered `cancelAt` (from 1; 0 never).
class RecordingProgress : public IImportProgress {
public:
    // The import writes under the staged name until the new file is verified.
    RecordingProgress(const std::wstring& target, size_t cancelAt) : m_target(CStagedFile(target).Staged()), m_cancelAt(cancelAt) {}
    bool Advance(long long done, long long total) override {
        m_reports.push_back({done, total, Exists(m_target), Exists(m_target + L"-journal")});
        return m_reports.size() != m_cancelAt;
    }
    const std::vector<Report>& Reports() const { return m_reports; }

private:
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::wstring m_target;
    size_t m_cancelAt;
    std::vector<Report> m_reports;
};

class QvlibImportProgress : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fixture::MakeTempFolder("qvlib");
        m_source = qvlib::JetFixture("thousands.mdb").ToUtf16();
        // The 定额库 folder is made by the import, and must go with what it wrote.
        m_target = (m_folder + "\\定额库\\thousands.mdb").ToUtf16();
    }
    void TearDown() override { fixture::RemoveTree(m_folder); }
    CString m_folder;
    std::wstring m_source, m_target;
};

// 400 chapter rows and 2,000 quota items, each copied and verified.
const long long kRowsToHandle = 2 * (400 + 2000);

TEST_F(QvlibImportProgress, RisesToTheTotalEveryFewHundredRows) {
    RecordingProgress progress(m_target, 0);
    JetImportResult result = CJetImport::Run(m_source, m_target, L"", &progress);
    ASSERT_TRUE(result.Ok()) << qvlib::Utf8(CString::FromUtf16(result.reason.c_str()));
    const std::vector<Report>& reports = progress.Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().done, 0);
    EXPECT_EQ(reports.back().done, kRowsToHandle);
    long long previous = 0;
    for (const Report& report : reports) {
        EXPECT_EQ(report.total, kRowsToHandle);
        EXPECT_GE(report.done, previous);
        // Smooth enough for a bar: never a jump of more than a few hundred rows.
        EXPECT_LE(report.done - previous, 512);
        previous = report.done;
    }
    EXPECT_EQ(result.chapterRows, 400);
    EXPECT_EQ(result.quotaRows, 2000);
}

TEST_F(QvlibImportProgress, CancellingAtAnyPointLeavesNothingBehindAndSaysCancelled) {
    RecordingProgress dryRun(m_target, 0);
    ASSERT_TRUE(CJetImport::Run(m_source, m_target, L"", &dryRun).Ok());
    size_t reports = dryRun.Reports().size();
    fixture::RemoveTree(m_folder + "\\定额库");
    std::map<std::string, std::string> before = fixture::FolderContents(m_folder);
    bool cancelledWhileWriting = false, cancelledWhileVerifying = false;
    for (size_t at = 1; at <= reports; ++at) {
        RecordingProgress progress(m_target, at);
        JetImportResult result = CJetImport::Run(m_source, m_target, L"", &progress);
        EXPECT_EQ(result.outcome, JetImportResult::Cancelled) << "cancelled at report " << at;
        EXPECT_EQ(fixture::FolderContents(m_folder), before) << "cancelled at report " << at;
        const Report& last = progress.Reports().back();
        cancelledWhileWriting = cancelledWhileWriting || last.journalExisted;
        cancelledWhileVerifying = cancelledWhileVerifying || (last.targetExisted && !last.journalExisted);
    }
    // The cases above include cancelling in the open transaction and after the commit.
    EXPECT_TRUE(cancelledWhileWriting);
    EXPECT_TRUE(cancelledWhileVerifying);
}
}  // namespace
