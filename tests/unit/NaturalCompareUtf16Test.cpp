// The natural compare of UTF-16 texts orders exactly as the compare of the
// same texts turned into GBK, for the texts the list shows: digit runs,
// Chinese numerals, separators, GBK characters of both lengths, characters
// GBK lacks (they become '?') and a NUL inside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../data/NaturalCompare.h"
#include "../../framework/CString.h"

namespace {
int Sign(int value) { return (value > 0) - (value < 0); }

std::vector<std::wstring> Texts() {
    std::vector<std::wstring> texts = {
        L"", L"1-1", L"1-2", L"1-10", L"1-01", L"1.1", L"1_1", L"10", L"9", L"x4294967296", L"x0",
        L"第一章", L"第二章", L"第十章", L"第十一章", L"第9章", L"第10章", L"第两章", L"第一〇五章", L"第一百零五章",
        L"第三节", L"一、土方", L"十、", L"甲", L"乙", L"b", L"B", L"?", L"a-b", L"a.b",
        L"１-２",                  // full-width digits are not digits
        L"工程\u0E01", L"\u0E01", L"\u0E02",  // GBK lacks them: both are '?'
        L"定额\U00020BB7", L"\U0001F600",    // beyond the BMP
        L"\u20AC", L"\u00E4", L"\u00B7",    // in CP936 as one byte, or best fit, or none
        std::wstring(L"a\0b", 3), L"a",    // the ANSI string ends at the NUL
    };
    // A spread of the BMP, each behind a prefix and before a digit.
    for (unsigned unit = 0x80; unit < 0x10000; unit += 251) {
        if (unit >= 0xD800 && unit < 0xE000) continue;
        texts.push_back(std::wstring(L"A") + static_cast<wchar_t>(unit) + L"2");
    }
    return texts;
}
}  // namespace

TEST(NaturalCompareUtf16, OrdersAsTheGbkTextsDo) {
    const std::vector<std::wstring> texts = Texts();
    std::vector<CString> gbk;
    for (const std::wstring& text : texts) gbk.push_back(CString::FromUtf16(text.data(), static_cast<int>(text.size())));
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = 0; j < texts.size(); ++j) {
            int expected = Sign(NaturalCompare(gbk[i].GetString(), gbk[j].GetString()));
            ASSERT_EQ(Sign(NaturalCompare(std::wstring_view(texts[i]), std::wstring_view(texts[j]))), expected)
                << gbk[i].GetString() << " vs " << gbk[j].GetString() << " (" << i << ", " << j << ")";
        }
    }
}

TEST(NaturalCompareUtf16, PutsQuotaNumbersInNaturalOrder) {
    const wchar_t* ordered[] = {L"", L"1-1", L"1-2", L"1-9", L"1-10", L"1-11", L"1-100", L"2-1", L"10-1", L"第二章-1", L"第十章-1"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(NaturalCompare(std::wstring_view(ordered[i]), std::wstring_view(ordered[i + 1])), 0) << i;
        EXPECT_GT(NaturalCompare(std::wstring_view(ordered[i + 1]), std::wstring_view(ordered[i])), 0) << i;
    }
    EXPECT_EQ(NaturalCompare(std::wstring_view(L"1-01"), std::wstring_view(L"1-1")), 0);
}
