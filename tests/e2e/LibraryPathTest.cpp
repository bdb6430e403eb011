// Paths Creat must not take for a library file: a device's name (which would
// open a serial line and wait for it), a path longer than the system's calls
// take (which must not be told as missing), and a window that could not be
// made (no window, no backup, false).
#include <gtest/gtest.h>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

namespace {
// A folder of `length` characters below `base`, made of nested folders.
std::wstring DeepFolder(const std::wstring& base, size_t length) {
    std::wstring path = base;
    while (path.size() < length) {
        size_t part = length - path.size() - 1;
        if (part > 60) part = 60;
        if (part == 0) part = 1;
        path += L"\\" + std::wstring(part, L'深');
        if (!::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
    }
    return path;
}

// The library folder of `library` moved into `dir` (with the W calls, which take long paths).
bool MoveLibraryInto(const Library& library, const std::wstring& dir) {
    std::wstring from = (library.BaseDir() + "\\定额库").ToUtf16();
    return ::MoveFileW(from.c_str(), (dir + L"\\定额库").c_str()) != 0;
}
}  // namespace

TEST(LibraryPath, DeviceNamesAreRefusedBeforeAnythingIsOpened) {
    Library library({{"1.0.0", "土石方工程"}});
    struct Case {
        CString name, dir;
        const char* message;
    };
    const Case cases[] = {
        {"COM1", library.BaseDir(), "系统中无此定额库！"},
        {"lpt2", library.BaseDir(), "系统中无此定额库！"},
        {"Aux.备份", library.BaseDir(), "系统中无此定额库！"},
        {"测试库", library.BaseDir() + "\\COM1", "“COM1”是设备名"},
        {"测试库", "COM3", "“COM3”是设备名"},
        {"测试库", library.BaseDir() + "\\nul.d", "“nul.d”是设备名"},
    };
    auto before = fixture::FolderContents(library.BaseDir());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.GetString()) + " in " + c.dir.GetString());
        Robot::Message shown = {};
        DWORD start = ::GetTickCount();
        CreatOutcome outcome = RunCreat(c.name, c.dir, [&](Robot& r) { shown = r.Answer(); });
        EXPECT_LT(::GetTickCount() - start, 10000u);
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(strstr(shown.text, c.message), nullptr) << shown.text.GetString();
        EXPECT_STREQ(outcome.dir, c.dir);
        EXPECT_EQ(fixture::FolderContents(library.BaseDir()), before);
    }
}

// A library whose path (or whose backup's) is too long for the system's calls
// is refused as too long, never as missing; one just short enough opens, and
// its backup is made.
TEST(LibraryPath, TooLongPathsAreToldAsTooLongAndOneThatFitsOpensAndIsBackedUp) {
    struct Case {
        size_t dirLength;
        bool opens;
    };
    // dir\备份定额库\qvbFFFF.tmp-journal is the longest name the window forms: 26 characters after dir.
    for (const Case& c : {Case{233, true}, Case{234, false}, Case{300, false}}) {
        SCOPED_TRACE(c.dirLength);
        Library library({{"1.0.0", "土石方工程"}});
        std::wstring dir = DeepFolder(library.BaseDir().ToUtf16(), c.dirLength);
        ASSERT_EQ(dir.size(), c.dirLength);
        ASSERT_TRUE(MoveLibraryInto(library, dir));
        std::wstring path = dir + L"\\定额库\\" + library.Name().ToUtf16() + L".mdb";
        ASSERT_NE(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
        Robot::Message shown = {};
        bool windowShown = false;
        std::string backupTold;
        CString narrowDir = CString::FromUtf16(dir.c_str());
        CreatOutcome outcome = RunCreat(library.Name(), narrowDir, [&](Robot& r) {
            if (!c.opens) {
                shown = r.Answer();
                return;
            }
            HWND window = r.MainWindow();
            windowShown = true;
            r.Close(window);
            r.WaitGone(window);
            // The backup goes through every folder of the deep path: slow on a busy machine.
            auto told = [&] {
                for (HWND open : r.Windows("#32770"))
                    if (::IsWindowVisible(open) && ::GetDlgItem(open, 0xFFFF)) return true;
                return false;
            };
            r.WaitUntil([&] { return r.CallReturned() || told(); }, "Creat to return after the backup", 20000);
            if (!r.CallReturned()) backupTold = r.Answer().text.GetString();
        });
        EXPECT_EQ(backupTold, "");
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_EQ(outcome.result, c.opens);
        if (c.opens) {
            EXPECT_TRUE(windowShown);
            std::wstring backup = dir + L"\\备份定额库\\" + library.Name().ToUtf16() + L".mdb";
            EXPECT_NE(::GetFileAttributesW(backup.c_str()), INVALID_FILE_ATTRIBUTES);
        } else {
            EXPECT_NE(strstr(shown.text, "定额库的路径太长"), nullptr) << shown.text.GetString();
            EXPECT_EQ(strstr(shown.text, "系统中无此定额库"), nullptr);
        }
        // Back where the fixture removes it.
        ::MoveFileW((dir + L"\\定额库").c_str(), (library.BaseDir() + "\\定额库").ToUtf16().c_str());
    }
}

namespace {
// Refuses the creation of every dialog frame on this thread, as a system out
// of window resources would.
HHOOK g_refuseDialogs = nullptr;
LRESULT CALLBACK RefuseDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
        if (IS_INTRESOURCE(create->lpszClass) && reinterpret_cast<ULONG_PTR>(create->lpszClass) == 0x8002) return 1;
    }
    return ::CallNextHookEx(g_refuseDialogs, code, wParam, lParam);
}
}  // namespace

TEST(LibraryPath, AWindowThatCannotBeMadeGivesFalseAndNoBackup) {
    Library library({{"1.0.0", "土石方工程"}});
    const std::string before = library.FileBytes();
    g_refuseDialogs = ::SetWindowsHookExA(WH_CBT, &RefuseDialogs, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_refuseDialogs, nullptr);
    CreatOutcome outcome = RunCreat(library, [&](Robot&) {});
    ::UnhookWindowsHookEx(g_refuseDialogs);
    g_refuseDialogs = nullptr;
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_FALSE(outcome.result);
    EXPECT_FALSE(fixture::FileExists(library.BaseDir() + "\\备份定额库"));
    EXPECT_TRUE(library.FileBytes() == before);
}
