// The 8-bit string: GBK text, counted in characters where limits apply.
#include <gtest/gtest.h>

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
