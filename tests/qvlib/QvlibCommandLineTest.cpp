// The command line as a user meets it: help, unknown commands, missing arguments.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "QvlibRunner.h"

namespace {
// Runs the tool with the arguments a user would type and reads its exit code, standard output and
// standard error. Help and version requests must end with 0, and wrong usage with 2 and a message
// on standard error that points to --help. The last test repeats an export, an error and a help
// text under each encoding setting and compares the raw bytes of the streams.
TEST(QvlibCommandLine, HelpListsEveryCommandWithItsArguments) {
    qvlib::Outcome outcome = qvlib::Run({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* command : {"qvlib create", "--from", "qvlib export", "--csv", "--html", "--raw", "qvlib import-csv", "--skip-bad",
                                "qvlib check", "--json", "qvlib repair", "qvlib import-jet", "--driver", "--version", "--encoding gbk"})
        EXPECT_NE(outcome.out.find(command), std::string::npos) << command;
    EXPECT_NE(outcome.out.find(qvlib::Utf8("退出码")), std::string::npos);
}

TEST(QvlibCommandLine, BadUsageExitsWithTwoAndWritesNothing) {
    CString folder = fixture::MakeTempFolder("qvlib");
    // The path is only named and no file is made there, so the cases below must be refused for
    // their arguments and not for what the path holds.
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
        {{"export", "--html", library}, "export --html 需要"},
        {{"export", "--raw", library}, "export --raw 需要"},
        {{"import-csv", library}, "import-csv 需要"},
        {{"import-csv", library, library, "--all"}, "未知选项"},
        {{"check", library, "--encoding"}, "--encoding 需要一个值"},
        {{"check", library, "--encoding", "latin1"}, "--encoding 只接受 utf-8 或 gbk"},
        {{"check"}, "check 需要"},
        {{"repair", library, library}, "repair 需要"},
        {{"import-jet", library}, "import-jet 需要"},
    };
    for (const Case& c : cases) {
        qvlib::Outcome outcome = qvlib::Run(c.args);
        // The message text labels the failure, since the cases have no name of their own.
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_NE(outcome.err.find(qvlib::Utf8(c.message)), std::string::npos) << c.message << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find("--help"), std::string::npos);
    }
    // Several cases give create or import-csv a usable target path; one look after the loop shows
    // that none of them wrote there before the arguments were refused.
    EXPECT_TRUE(fixture::FolderContents(folder).empty());
    fixture::RemoveTree(folder);
}
TEST(QvlibCommandLine, EachCommandHasItsOwnHelpWithAnExample) {
    for (const char* command : {"create", "export", "import-csv", "check", "repair", "import-jet"}) {
        for (const char* ask : {"--help", "-h"}) {
            qvlib::Outcome outcome = qvlib::Run({command, ask});
            EXPECT_EQ(outcome.exitCode, 0) << command << " " << ask << "\n" << outcome.err;
            // The space after the command keeps a longer word that merely begins with it from
            // matching.
            EXPECT_NE(outcome.out.find(std::string("qvlib ") + command + " "), std::string::npos) << command << "\n" << outcome.out;
            // Requires the example directly on the line below its heading, indented by two spaces
            // and starting with this very command.
            EXPECT_NE(outcome.out.find(qvlib::Utf8("示例：\n  qvlib ") + command), std::string::npos) << command << "\n" << outcome.out;
            EXPECT_TRUE(outcome.err.empty()) << outcome.err;
        }
    }
    qvlib::Outcome version = qvlib::Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.compare(0, 13, "qvlib 1.0.0.1"), 0) << version.out;
}

// Redirected, what the tool writes on both streams is in one encoding: UTF-8,
// or GBK when asked; messages and exported data alike.
TEST(QvlibCommandLine, ARedirectedStreamHoldsOneEncodingUtf8OrGbkWhenAsked) {
    CString folder = fixture::MakeTempFolder("qvlib");
    CString library = folder + "\\库.mdb";
    // The seed gives the export Chinese text to write, without which the encodings could not be
    // told apart.
    ASSERT_EQ(qvlib::Run({"create", library, "--from", qvlib::SourcePath("demo/seed.txt")}).exitCode, 0);
    struct Case {
        std::vector<CString> encoding;
        // Turns a GBK literal of this source into the bytes the stream must hold: converted for
        // UTF-8, unchanged for GBK. The lambdas capture nothing, so they fit a plain function
        // pointer. The last case shows that the value is accepted in capitals too.
        std::string (*expected)(const CString&);
    } cases[] = {
        {{}, [](const CString& gbk) { return qvlib::Utf8(gbk); }},
        {{"--encoding", "utf-8"}, [](const CString& gbk) { return qvlib::Utf8(gbk); }},
        {{"--encoding", "gbk"}, [](const CString& gbk) { return std::string(gbk.GetString()); }},
        {{"--encoding", "GBK"}, [](const CString& gbk) { return std::string(gbk.GetString()); }},
    };
    for (const Case& c : cases) {
        // The default case has no arguments, so element 1 may only be read when the list is not
        // empty.
        SCOPED_TRACE(c.encoding.empty() ? "default" : c.encoding[1].GetString());
        // The option stands anywhere: after the command's arguments, or before the command.
        std::vector<CString> exportArgs = {"export", library}, badArgs = {"check"}, helpArgs = c.encoding;
        // The comma joins two appends in one loop body. helpArgs already began with the option, so
        // it gets --help last and becomes, for example, "--encoding gbk --help".
        for (const CString& arg : c.encoding) exportArgs.push_back(arg), badArgs.push_back(arg);
        helpArgs.push_back("--help");
        qvlib::Outcome exported = qvlib::Run(exportArgs);
        EXPECT_EQ(exported.exitCode, 0);
        EXPECT_NE(exported.out.find(c.expected("[2.0.0] 第2章 桩与地基基础工程")), std::string::npos);
        qvlib::Outcome bad = qvlib::Run(badArgs);
        EXPECT_EQ(bad.exitCode, 2);
        // This text goes to standard error and the export to standard output, so both streams are
        // covered in each encoding.
        EXPECT_NE(bad.err.find(c.expected("qvlib：check 需要一个定额库路径")), std::string::npos) << bad.err;
        qvlib::Outcome help = qvlib::Run(helpArgs);
        EXPECT_NE(help.out.find(c.expected("退出码")), std::string::npos);
    }
    fixture::RemoveTree(folder);
}
}  // namespace
