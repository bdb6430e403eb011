// What Quarnvale.exe's windows show besides their work: the program's own
// icon, the recent list's tip with a library's whole path, and the
// conversion's 取消 button drawn with its text while the import runs.
// WM_NOTIFY is not carried across processes, so the tip is asked of the list
// in this process.
#include <gtest/gtest.h>

#include "../support/LibraryFixture.h"
#include "../../launcher/RecentListView.h"
#include "LauncherProcess.h"
#include "LauncherSteps.h"
#include "LauncherTestBase.h"

using namespace launcher;

namespace {
class LauncherWindow : public LauncherTestBase {};

const int kTipUnits = 1024;

// The sizes of the images of the program file's first icon.
std::vector<int> IconSizesOfProgram() {
    std::vector<int> sizes;
    HMODULE file = ::LoadLibraryExA(LauncherProcess::ProgramPath(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!file) return sizes;
    HRSRC group = ::FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    const BYTE* data = group ? static_cast<const BYTE*>(::LockResource(::LoadResource(file, group))) : nullptr;
    if (data) {
        WORD count = *reinterpret_cast<const WORD*>(data + 4);
        for (WORD i = 0; i < count; ++i) sizes.push_back(data[6 + i * 14]);  // bWidth of each entry
    }
    ::FreeLibrary(file);
    return sizes;
}
}  // namespace

// The icon the main window is given (CWindowIcon, WM_SETICON, as for the
// module's window in WindowIcon.*) comes from this resource. WM_GETICON is
// not answered across processes under Wine, so the window's own icon is not
// read here.
TEST(LauncherIcon, TheProgramFileCarriesItsIconAt16_32And48Pixels) {
    EXPECT_EQ(IconSizesOfProgram(), (std::vector<int>{16, 32, 48}));
}

// The list as the main window holds it, in this process: a row's tip is the
// whole path that the 位置 column shows only the folder of.
TEST(LauncherRecentList, ARowsTipIsTheLibrarysWholePath) {
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 500, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    CRecentListView view;
    view.Attach(list);
    view.InitColumns();
    const std::vector<std::wstring> paths = {L"D:\\造价资料\\二〇二四年\\市政工程\\定额库\\旧市政工程.mdb", L"C:\\定额库\\安装.mdb"};
    view.Show(paths);
    EXPECT_TRUE(::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_INFOTIP);
    for (int row = 0; row < 2; ++row) {
        wchar_t text[kTipUnits] = L"label";
        NMLVGETINFOTIPW ask = {};
        ask.hdr.hwndFrom = list;
        ask.hdr.code = LVN_GETINFOTIPW;
        ask.pszText = text;
        ask.cchTextMax = kTipUnits;
        ask.iItem = row;
        ask.iSubItem = 1;
        view.InfoTip(&ask);
        EXPECT_TRUE(paths[static_cast<size_t>(row)] == text) << row;
    }
    // A tip buffer shorter than the path holds its beginning, ended.
    wchar_t shortText[6] = {};
    NMLVGETINFOTIPW ask = {};
    ask.pszText = shortText;
    ask.cchTextMax = 6;
    ask.iItem = 1;
    view.InfoTip(&ask);
    EXPECT_TRUE(std::wstring(shortText) == L"C:\\定额") << "cut tip";
    ::DestroyWindow(view.Detach());
}

// While the import's counts move the bar, the button has been painted (no
// part of it waits for a paint) and says 取消.
TEST_F(LauncherWindow, TheConversionsCancelButtonIsDrawnWithItsTextWhileTheBarMoves) {
    CString folder = fixture::MakeTempFolder("qvjet");
    ::CreateDirectoryA(folder + "\\定额库", nullptr);
    CopyFileOrFail(QV_TEST_FIXTURES "/jet/thousands.mdb", folder + "\\定额库\\旧库.mdb");
    LauncherProcess program(AppData(), folder + "\\定额库\\旧库.mdb");
    ASSERT_TRUE(program.Started()) << program.StartError();
    robot::RemoteRobot& robot = program.Robot();
    robot.Answer(IDYES);
    HWND progress = robot.WaitWindow("转换 Access 定额库");
    HWND cancel = ::GetDlgItem(progress, IDCANCEL);
    int samples = 0, unpainted = 0;
    robot.WaitUntil([&] {
        int position = ProgressPosition(robot);
        if (position <= 0) return false;
        ++samples;
        if (::GetUpdateRect(cancel, nullptr, FALSE)) ++unpainted;
        return samples >= 3;
    }, "the progress bar moving", kConversionWaitMs);
    EXPECT_EQ(robot.Text(cancel), CString("取消"));
    EXPECT_EQ(unpainted, 0) << "of " << samples << " looks while the bar moved";
    robot.Close(program.QuotaWindow(kConversionWaitMs));
    ASSERT_TRUE(program.WaitExit(kConversionWaitMs));
    fixture::RemoveTree(folder);
}
