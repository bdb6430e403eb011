// 导出到 Excel… and 从 Excel 导入… beside the recent list: a library of the
// list written as a sheet through the Save dialog, and a sheet added to
// another library through the Open dialog, refused rows asked about first.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"
#include "LauncherTestBase.h"

using namespace launcher;

namespace {
class LauncherSheet : public LauncherTestBase {
protected:
    static fixture::Options Named(const char* name) {
        fixture::Options options;
        options.name = name;
        return options;
    }
    // Rows are found by name, so the tests need not know the list's order. ADD_FAILURE does not
    // stop the test: the caller goes on with -1.
    static int RowOf(robot::RemoteRobot& robot, HWND main, const char* name) {
        std::vector<RecentRow> rows = RecentRows(robot, main);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    // Find must give 0, so the text has to begin with `start`. The enabled check keeps the next
    // click from reaching a main window that is still blocked by a dialog.
    static void WaitForStatus(robot::RemoteRobot& robot, HWND main, const char* start) {
        robot.WaitUntil([&] { return ::IsWindowEnabled(main) && robot.ItemText(main, kStatus).Find(start) == 0; },
                        std::string("the status line to start with ") + start);
    }
    // Flattens a library into comparable lines, chapters first and then quotas, such as "2.0.0 第二章
    // 桩基". The paths and names of the files stay out, so two libraries with the same content
    // compare equal.
    static std::vector<std::string> Texts(const fixture::Library& library) {
        std::vector<std::string> texts;
        for (const fixture::StoredChapter& c : library.Chapters()) texts.push_back(std::string(c.code) + " " + c.name.GetString());
        for (const fixture::StoredQuota& q : library.Quotas())
            texts.push_back(std::string(q.number) + "|" + q.name.GetString() + "|" + q.unit.GetString() + "|" + q.unitCode.GetString() + "|" +
                            q.code.GetString());
        return texts;
    }
};
}  // namespace

TEST_F(LauncherSheet, ALibraryExportedToExcelComesBackIntoAnEmptyOneFromTheRecentList) {
    // The comma in the first quota's name forces quoting in the sheet, and the second quota hangs
    // directly on a chapter, without a section.
    fixture::Library source({{"1.0.0", "第一章 土方工程"}, {"1.1.0", "第一节 人工土方"}, {"2.0.0", "第二章 桩基"}},
                            {{"1-1", "人工挖土方, 一类土", "100m3", "300", "1.1.0"}, {"2-1", "打桩", "10m3", "30", "2.0.0"}},
                            Named("源库"));
    fixture::Library target(Named("目标库"));
    CString sheet = source.BaseDir() + "\\源库表格.csv";
    WriteRecent({source.Path(), target.Path()});
    LauncherProcess program(AppData());
    ASSERT_TRUE(program.Started()) << program.StartError();
    robot::RemoteRobot& robot = program.Robot();
    HWND main = program.MainWindow();

    SelectRecentRow(robot, main, RowOf(robot, main, "源库"));
    robot.Click(main, kExportSheetButton);
    ChooseFile(robot, "导出到 Excel", sheet);
    WaitForStatus(robot, main, "已导出到 ");
    EXPECT_EQ(CString("已导出到 ") + sheet + "：2 条定额", robot.ItemText(main, kStatus));
    std::string bytes = fixture::ReadFileBytes(sheet);
    // Position 0 demands that the byte order mark and the heading row open the file.
    EXPECT_EQ(0u, bytes.find("\xEF\xBB\xBF" + std::string(u8"章编码,章,节编码,节,子目编码,子目,定额编号,定额名称,定额单位,计算单位\r\n"))) << bytes;
    // The two empty columns after the section are the 子目 pair, which this quota does not have. The
    // name is quoted because of its comma.
    EXPECT_NE(std::string::npos, bytes.find(u8"1.0.0,第一章 土方工程,1.1.0,第一节 人工土方,,,1-1,\"人工挖土方, 一类土\",100m3,100m3\r\n")) << bytes;

    SelectRecentRow(robot, main, RowOf(robot, main, "目标库"));
    robot.Click(main, kImportSheetButton);
    ChooseFile(robot, "从 Excel 导入", sheet);
    // The status still reads 已导出到 from the export, which does not begin with 已从, so the old text
    // cannot end this wait early.
    WaitForStatus(robot, main, "已从 ");
    // Two rows bring three chapters: the first names 1.0.0 and 1.1.0, the second 2.0.0.
    EXPECT_EQ(CString("已从 ") + sheet + " 加入 2 条定额、3 个章节", robot.ItemText(main, kStatus));
    // Compares the unit codes as well, although the sheet's row holds the unit text 100m3 in both
    // unit columns.
    EXPECT_EQ(Texts(source), Texts(target));
    robot.Click(main, IDCANCEL);
    ASSERT_TRUE(program.WaitExit());
}

TEST_F(LauncherSheet, RefusedRowsAreListedAndAddedWithoutThemOnlyWhenTheUserSaysSo) {
    fixture::Library library({{"1.0.0", "第一章"}, {"1.1.0", "第一节"}}, {{"1-1", "已有", "m3", "3", "1.1.0"}}, Named("库"));
    CString sheet = library.BaseDir() + "\\表格.csv";
    // The heading is row 1, the new quota 1-2 row 2 and the repeated 1-1 row 3, which is the row
    // number expected in the message.
    fixture::WriteFileBytes(sheet, "\xEF\xBB\xBF" + std::string(u8"章编码,章,节编码,节,子目编码,子目,定额编号,定额名称,定额单位,计算单位\r\n"
                                                                u8"1.0.0,第一章,1.1.0,第一节,,,1-2,新的,m3,m3\r\n"
                                                                u8"1.0.0,第一章,1.1.0,第一节,,,1-1,重复的,m3,m3\r\n"));
    WriteRecent({library.Path()});
    LauncherProcess program(AppData());
    ASSERT_TRUE(program.Started()) << program.StartError();
    robot::RemoteRobot& robot = program.Robot();
    HWND main = program.MainWindow();
    SelectRecentRow(robot, main, 0);
    std::string before = library.FileBytes();

    robot.Click(main, kImportSheetButton);
    ChooseFile(robot, "从 Excel 导入", sheet);
    // Answering no drops the whole import, including 1-2, which had nothing wrong with it.
    robot::RemoteRobot::Message asked = robot.Answer(IDNO);
    EXPECT_NE(-1, asked.text.Find("1 行不能加入定额库")) << asked.text.GetString();
    EXPECT_NE(-1, asked.text.Find("第 3 行：定额编号重复！ 1-1")) << asked.text.GetString();
    WaitForStatus(robot, main, "未导入：");
    EXPECT_TRUE(before == library.FileBytes()) << "a refused row leaves the library as it was";

    robot.Click(main, kImportSheetButton);
    ChooseFile(robot, "从 Excel 导入", sheet);
    // The same sheet again, now answered yes: 1-2 is added and 1-1 skipped. No chapter is added
    // because 1.0.0 and 1.1.0 are already in the library.
    robot.Answer(IDYES);
    WaitForStatus(robot, main, "已从 ");
    EXPECT_EQ(CString("已从 ") + sheet + " 加入 1 条定额、0 个章节，跳过了 1 行", robot.ItemText(main, kStatus));
    std::vector<fixture::StoredQuota> quotas = library.Quotas();
    // Must stop the test on a wrong count, since quotas[1] is read next.
    ASSERT_EQ(2u, quotas.size());
    EXPECT_EQ(CString("1-2"), quotas[1].number);
    EXPECT_EQ(CString("新的"), quotas[1].name);
    // With the 子目 columns empty, the quota belongs to the section, the deepest level its row
    // names.
    EXPECT_EQ(CString("1.1.0"), quotas[1].code);
    robot.Click(main, IDCANCEL);
    ASSERT_TRUE(program.WaitExit());
}
