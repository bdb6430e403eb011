// The command line as a user meets it: help, unknown commands, missing arguments.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
TEST(QvlibCommandLine, HelpListsEveryCommandWithItsArguments) {
    qvlib::Outcome outcome = qvlib::Run({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* command : {"qvlib create", "--from", "qvlib export", "--csv", "qvlib check", "--json", "qvlib repair",
                                "qvlib import-jet", "--driver"})
        EXPECT_NE(outcome.out.find(command), std::string::npos) << command;
    EXPECT_NE(outcome.out.find("退出码"), std::string::npos);
}

TEST(QvlibCommandLine, BadUsageExitsWithTwoAndWritesNothing) {
    CString folder = fixture::MakeTempFolder("qvlib");
    CString library = folder + "\\库.mdb";
    struct Case {
        std::vector<CString> args;
        const char* message;
    } cases[] = {
        {{}, "缺少命令"},
        {{"frobnicate"}, "未知命令"},
        {{"create"}, "create 需要"},
        {{"create", library, "--from"}, "--from 需要一个值"},
        {{"create", library, "--force"}, "未知选项"},
        {{"export", "--csv", library}, "export --csv 需要"},
        {{"check"}, "check 需要"},
        {{"repair", library, library}, "repair 需要"},
        {{"import-jet", library}, "import-jet 需要"},
    };
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.message << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find("--help"), std::string::npos);
    }
    EXPECT_TRUE(fixture::FolderContents(folder).empty());
    fixture::RemoveTree(folder);
}
}  // namespace
