// Reading many rows converts their texts with CAnsiText: it must give the
// same text and the same verdict on lost characters as CString::FromUtf16,
// also when one converter reads one text after another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../data/AnsiText.h"

namespace {
struct Case {
    const char* what;
    std::wstring text;
    bool lossy;
};

std::vector<Case> Cases() {
    return {
        {"empty", L"", false},
        {"ASCII", L"A-1.2 m3", false},
        {"ASCII with a NUL inside", std::wstring(L"a\0b", 3), false},
        {"Chinese", L"第十一章 土石方工程", false},
        {"Chinese punctuation", L"一、（甲）", false},
        {"a character GBK lacks", L"工程\u0E01", true},
        {"only characters GBK lacks", L"\u0E01\u0E02", true},
        {"a character beyond the BMP", L"定额\U0001F600", true},
        {"a long Chinese text", std::wstring(300, L'\u5B9A'), false},
    };
}
}  // namespace

TEST(AnsiText, AgreesWithFromUtf16OnTextAndLoss) {
    CAnsiText ansi;
    // Twice over, so each text follows a longer or shorter one in the same converter.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : Cases()) {
            bool expectedLossy = false, lossy = !c.lossy;
            CString expected = CString::FromUtf16(c.text.c_str(), static_cast<int>(c.text.size()), expectedLossy);
            CString text = ansi.Convert(c.text, lossy);
            EXPECT_EQ(text.GetLength(), expected.GetLength()) << c.what;
            EXPECT_EQ(std::string(text.GetString(), static_cast<size_t>(text.GetLength())),
                      std::string(expected.GetString(), static_cast<size_t>(expected.GetLength())))
                << c.what;
            EXPECT_EQ(lossy, expectedLossy) << c.what;
            EXPECT_EQ(lossy, c.lossy) << c.what;
        }
    }
}
