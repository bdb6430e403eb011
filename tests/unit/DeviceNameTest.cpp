// Which paths name a device instead of a file: the reserved names in any
// component, any case, with or without an extension.
#include <gtest/gtest.h>

#include "../../entry/LibraryName.h"
#include "../../framework/DeviceName.h"

TEST(DeviceName, ReservedNamesAreFoundInAnyComponent) {
    struct Case {
        const wchar_t* path;
        const wchar_t* device;  // empty: no device
    };
    const Case cases[] = {
        {L"COM1", L"COM1"},
        {L"com1", L"com1"},
        {L"Z:\\tmp\\COM1", L"COM1"},
        {L"Z:\\tmp\\定额库\\COM9.mdb", L"COM9.mdb"},
        {L"Z:\\COM0\\定额库\\库.mdb", L"COM0"},
        {L"Z:/tmp/lpt1/a.mdb", L"lpt1"},
        {L"LPT0.txt", L"LPT0.txt"},
        {L"Z:\\tmp\\Con", L"Con"},
        {L"Z:\\tmp\\prn.mdb", L"prn.mdb"},
        {L"aux.tar.gz", L"aux.tar.gz"},
        {L"nul", L"nul"},
        {L"Z:\\a\\NUL .mdb", L"NUL .mdb"},
        {L"CON:", L"CON:"},
        {L"CONIN$", L"CONIN$"},
        {L"Z:\\x\\conout$", L"conout$"},
        {L"COM\u00B9", L"COM\u00B9"},
        // Names that only begin or end like a device are files.
        {L"COM10", L""},
        {L"COM", L""},
        {L"LPT", L""},
        {L"CONSOLE.mdb", L""},
        {L"Z:\\tmp\\NULL\\a.mdb", L""},
        {L"Z:\\tmp\\my con\\a.mdb", L""},
        {L"Z:\\tmp\\xCOM1.mdb", L""},
        {L"Z:\\tmp\\COM1x\\a.mdb", L""},
        {L"Z:\\tmp\\定额库\\测试库.mdb", L""},
        {L"", L""},
        {L"\\\\?\\Z:\\tmp\\a.mdb", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReservedDeviceIn(std::wstring(c.path)), c.device) << "[" << c.path << "]";
}

TEST(DeviceName, AnsiTextIsCheckedAsTheSystemReadsIt) {
    EXPECT_EQ(ReservedDeviceIn(CString("Z:\\测试\\Aux.mdb")), L"Aux.mdb");
    EXPECT_EQ(ReservedDeviceIn(CString("Z:\\测试\\塡方.mdb")), L"");  // a trail byte 0x5C is no separator
}

TEST(DeviceName, LibraryNamesOfDevicesAreNotPlain) {
    for (const char* name : {"COM1", "com3", "LPT9", "CON", "NUL", "aux", "PRN.x", "COM1.备份"})
        EXPECT_FALSE(IsPlainLibraryName(name)) << name;
    for (const char* name : {"COM10", "CONSOLE", "定额NUL", "nul库"}) EXPECT_TRUE(IsPlainLibraryName(name)) << name;
}

TEST(DeviceName, LibraryPathsWithADeviceOrTooLongAreRefusedWithTheReason) {
    EXPECT_STREQ(LibraryPathRefusal("Z:\\tmp\\定额库\\库.mdb", "Z:\\tmp", "库"), "");
    CString device = LibraryPathRefusal("Z:\\COM1\\定额库\\库.mdb", "Z:\\COM1", "库");
    EXPECT_NE(strstr(device, "“COM1”是设备名"), nullptr) << device.GetString();

    // The backup's temporary journal is the longest name: dir\备份定额库\qvbFFFF.tmp-journal.
    auto dirOf = [](size_t length) { return CString("Z:\\") + CString(std::string(length - 3, 'd').c_str()); };
    const size_t fits = MAX_PATH - 1 - 26;  // its 26 characters after dir
    CString longest = dirOf(fits);
    EXPECT_STREQ(LibraryPathRefusal(LibraryPathOf(longest, "库"), longest, "库"), "");
    CString tooLong = dirOf(fits + 1);
    CString refusal = LibraryPathRefusal(LibraryPathOf(tooLong, "库"), tooLong, "库");
    EXPECT_NE(strstr(refusal, "定额库的路径太长"), nullptr) << refusal.GetString();
}
