// The 8-bit string: GBK text, counted in characters where limits apply.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "../../framework/CString.h"

TEST(CString, ChineseLiteralsAreGbk) {
    CString text("定额库");
    ASSERT_EQ(text.GetLength(), 6);
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(0)), 0xb6);
    EXPECT_EQ(static_cast<unsigned char>(text.GetAt(5)), 0xe2);
    EXPECT_EQ(text.CharCount(), 3);
}

TEST(CString, RoundTripsThroughUtf16) {
    CString text("第1章 土石方'工程");
    EXPECT_STREQ(CString::FromUtf16(text.ToUtf16().c_str()), text);
}

TEST(CString, FormatMayUseTheStringItself) {
    CString text("定额库");
    std::string expected = "定额库";
    for (int i = 0; i < 6; ++i) {
        text.Format("%s\\%s-%d", text.GetString(), text.GetString(), i);
        expected = expected + "\\" + expected + "-" + std::to_string(i);
    }
    EXPECT_EQ(std::string(text.GetString()), expected);
    EXPECT_EQ(text.GetLength(), static_cast<int>(expected.size()));
}

// Out of memory is thrown as std::bad_alloc, which the window procedure turns
// into a refusal of the one action, and the string keeps what it held.
TEST(CString, OutOfMemoryThrowsAndLeavesTheTextAsItWas) {
    CString text("定额库");
    EXPECT_THROW(text.GetBuffer(0x70000000), std::bad_alloc);  // more than a 32-bit process can get in one piece
    EXPECT_STREQ(text, "定额库");
    EXPECT_THROW(text.GetBuffer(0x7FFFFFFF), std::bad_alloc);  // one more for the terminator would not fit an int
    EXPECT_STREQ(text, "定额库");
    CString empty;
    EXPECT_THROW(empty.GetBuffer(0x70000000), std::bad_alloc);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_THROW(empty.Format("%*s", 0x70000000, ""), std::bad_alloc);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString, BlankIsNothingButAsciiWhiteSpace) {
    for (const char* blank : {"", " ", "\t", " \t\r\n\v\f "}) EXPECT_TRUE(CString(blank).IsBlank()) << "[" << blank << "]";
    for (const char* text : {"a", " a ", "　", "\t0"}) EXPECT_FALSE(CString(text).IsBlank()) << "[" << text << "]";
    EXPECT_FALSE(CString(" \0 ", 3).IsBlank());
}
