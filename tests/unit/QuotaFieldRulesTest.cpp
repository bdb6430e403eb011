// The quota edit dialog and the library check hold a quota item to the same
// lengths: a number or a quota unit the dialog refuses as too long is the
// one the check reports, and one the dialog takes is not reported.
#include <gtest/gtest.h>

#include "../../rules/LibraryChecker.h"
#include "../../rules/QuotaFieldRules.h"

namespace {
struct Fields {
    const char* number;
    const char* unit;
};

const Fields kCases[] = {
    {"123456789", "m3"},         {"1234567890", "m3"},           {"一二三四五六七八九", "m3"},
    {"一二三四五六七八九十", "m3"}, {"1-1", "一二三四五六七八"},       {"1-1", "一二三四五六七八九"},
    {"1-1", "12345678"},         {"1-1", "123456789"},           {" 12345678 ", "m3"},
};

bool Reported(const std::vector<Finding>& findings, const char* kind) {
    for (const Finding& finding : findings)
        if (finding.kind == kind) return true;
    return false;
}
}  // namespace

TEST(QuotaFieldRules, TheDialogAndTheCheckAgreeOnTheLengths) {
    for (const Fields& c : kCases) {
        SCOPED_TRACE(std::string(c.number) + " | " + c.unit);
        LibraryContents contents;
        contents.chapters.columns = {{L"编号", L"INTEGER"}, {L"sura", L"TEXT"}, {L"suraname", L"TEXT"}};
        contents.chapters.rows = {{CellValue::MakeInteger(1), CellValue::MakeText(L"1.0.0"), CellValue::MakeText(L"第一章")}};
        contents.quotas.columns = {{L"编号", L"INTEGER"}, {L"denumber", L"TEXT"}, {L"fxname", L"TEXT"},
                                   {L"danw", L"TEXT"},    {L"unitcode", L"TEXT"}, {L"sura", L"TEXT"}};
        contents.quotas.rows = {{CellValue::MakeInteger(1), CellValue::MakeText(CString(c.number).ToUtf16()), CellValue::MakeText(L"名称"),
                                 CellValue::MakeText(CString(c.unit).ToUtf16()), CellValue::MakeText(L"3"), CellValue::MakeText(L"1.0.0")}};
        std::vector<Finding> findings = CLibraryChecker::Check(contents);

        QuotaFieldFault fault = FirstQuotaFieldFault(c.number, "名称", c.unit, "m3");
        bool numberTooLong = fault == QuotaFieldFault::NumberTooLong;
        // The dialog tells only the first fault: the unit is judged alone.
        bool unitTooLong = FirstQuotaFieldFault("1-1", "名称", c.unit, "m3") == QuotaFieldFault::UnitTooLong;
        EXPECT_EQ(numberTooLong, Reported(findings, "number-too-long"));
        EXPECT_EQ(unitTooLong, Reported(findings, "unit-too-long"));
        EXPECT_TRUE(fault == QuotaFieldFault::None || numberTooLong || unitTooLong);
    }
}
