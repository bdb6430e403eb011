// The 8-bit string: GBK text, counted in characters where limits apply.
#include <gtest/gtest.h>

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
