// Which library names can only name a file inside the library folder.
#include <gtest/gtest.h>

#include "../../entry/LibraryName.h"

TEST(LibraryName, PlainNamesAreAccepted) {
    // 塡 and 東 end in the bytes 0x5C ('\') and 0x7C ('|') in GBK.
    for (const char* name : {"测试库", "土建定额 2024", "a.b", "..a", "库(1)", "塡方", "東区", "x"})
        EXPECT_TRUE(IsPlainLibraryName(name)) << name;
}

TEST(LibraryName, NamesThatCouldLeaveTheFolderOrMatchOthersAreRefused) {
    for (const char* name : {"", ".", "..", "a\\b", "a/b", "c:x", "..\\x", "*", "a?b", "a\"b", "<a>", "a|b", "\x01", "a\tb"})
        EXPECT_FALSE(IsPlainLibraryName(name)) << name;
}
