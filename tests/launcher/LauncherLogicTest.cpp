// The launcher's own logic, linked directly: where Creat can open a file, and
// the recent list's file.
#include <gtest/gtest.h>

#include "../../launcher/LibraryLocation.h"
#include "../../launcher/RecentLibraries.h"
#include "../support/LibraryFixture.h"
#include "LauncherSteps.h"

TEST(LibraryLocation, OpensInPlaceOnlyAnMdbInAFolderNamedLibraryFolder) {
    struct Case {
        const wchar_t* path;
        bool inPlace;
        const wchar_t* baseDir;  // Creat's DIR when in place
        const wchar_t* copy;     // where a copy goes
    };
    // The rows fix these rules: the extension matches in any case, but a copy's name ends in
    // lower-case .mdb. The parent folder's whole name must match, so 定额库备份 does not count and gets
    // a 定额库 folder inside it. Just the last extension is replaced, so x.y.mdb keeps its x.y.
    // Forward slashes come back as backslashes, and a library folder at the drive root gives D:
    // without a slash.
    const Case cases[] = {
        {L"D:\\造价\\定额库\\建筑.mdb", true, L"D:\\造价", L"D:\\造价\\定额库\\建筑.mdb"},
        {L"D:\\定额库\\建筑.MDB", true, L"D:", L"D:\\定额库\\建筑.mdb"},
        {L"D:\\造价\\建筑.mdb", false, L"", L"D:\\造价\\定额库\\建筑.mdb"},
        {L"D:\\造价\\定额库\\建筑.db", false, L"", L"D:\\造价\\定额库\\建筑.mdb"},
        {L"D:\\造价\\定额库备份\\建筑.mdb", false, L"", L"D:\\造价\\定额库备份\\定额库\\建筑.mdb"},
        {L"D:\\a.b\\定额库\\x.y.mdb", true, L"D:\\a.b", L"D:\\a.b\\定额库\\x.y.mdb"},
        {L"D:/造价/定额库/建筑.mdb", true, L"D:\\造价", L"D:\\造价\\定额库\\建筑.mdb"},
    };
    for (const Case& c : cases) {
        CLibraryLocation location = CLibraryLocation::Of(c.path);
        EXPECT_EQ(c.inPlace, location.InLibraryFolder()) << CString::FromUtf16(c.path).GetString();
        EXPECT_EQ(std::wstring(c.baseDir), location.BaseDir()) << CString::FromUtf16(c.path).GetString();
        EXPECT_EQ(std::wstring(c.copy), location.CopyTarget()) << CString::FromUtf16(c.path).GetString();
    }
}

TEST(RecentLibraries, KeepsTenDistinctPathsMostRecentFirstAcrossSaveAndLoad) {
    CString folder = fixture::MakeTempFolder("qvrecent");
    // The Quarnvale folder is not created here, so Load must cope with a missing file and Save
    // must succeed without the folder being there.
    std::wstring file = (folder + "\\Quarnvale\\recent.txt").ToUtf16();
    {
        CRecentLibraries recent(file);
        recent.Load();
        EXPECT_TRUE(recent.Paths().empty());
        // Twelve adds leave 库11 down to 库2. Adding 库5 again moves it to the front in its new
        // spelling and pushes nothing out, so 库2 is still last, at index 9.
        for (int i = 0; i < 12; ++i) recent.Add(L"D:\\定额库\\库" + std::to_wstring(i) + L".mdb");
        recent.Add(L"d:\\定额库\\库5.MDB");  // the same file, however it is spelled
        ASSERT_TRUE(recent.Save());
    }
    // A second object, made after the first is destroyed, can know the paths only from the file.
    CRecentLibraries loaded(file);
    loaded.Load();
    ASSERT_EQ(CRecentLibraries::kMaxEntries, loaded.Paths().size());
    EXPECT_EQ(L"d:\\定额库\\库5.MDB", loaded.Paths()[0]);
    EXPECT_EQ(L"D:\\定额库\\库11.mdb", loaded.Paths()[1]);
    EXPECT_EQ(L"D:\\定额库\\库2.mdb", loaded.Paths()[9]);
    fixture::RemoveTree(folder);
}

TEST(RecentLibraries, AFileWrittenByHandIsReadWithoutItsBlankLinesRepeatsAndSurplus) {
    CString folder = fixture::MakeTempFolder("qvrecent");
    ::CreateDirectoryA(folder + "\\Quarnvale", nullptr);
    CString file = folder + "\\Quarnvale\\recent.txt";
    // The text mixes a UTF-8 byte order mark, both kinds of line ending, an empty line, a line of
    // spaces and a repeat of 甲 in another case.
    std::string text = "\xEF\xBB\xBF" + std::string(u8"D:\\定额库\\甲.mdb\r\n\r\n  \nD:\\定额库\\乙.mdb\nd:\\定额库\\甲.mdb\r\n");
    for (int i = 0; i < 20; ++i) text += "E:\\x" + std::to_string(i) + ".mdb\n";
    fixture::WriteFileBytes(file, text);
    CRecentLibraries recent(file.ToUtf16());
    recent.Load();
    ASSERT_EQ(CRecentLibraries::kMaxEntries, recent.Paths().size());
    // For a repeat within the file the first spelling stays, unlike Add, where the newest wins. Of
    // 22 distinct paths, ten remain: 甲, 乙 and x0 to x7.
    EXPECT_EQ(L"D:\\定额库\\甲.mdb", recent.Paths()[0]);
    EXPECT_EQ(L"D:\\定额库\\乙.mdb", recent.Paths()[1]);
    EXPECT_EQ(L"E:\\x0.mdb", recent.Paths()[2]);
    fixture::RemoveTree(folder);
}
