// The edit dialog's field checks: their order, one message, lengths in characters.
#include <gtest/gtest.h>

#include "../../quotas/CheckQuotaFields.h"
#include "../../quotas/DeDataDlg.h"

namespace {
// One set of dialog fields and the message the checks must give for it.
struct FieldCase {
    const char* what;
    const char* number;
    const char* name;
    const char* unit;
    const char* calcUnit;
    const char* expected;  // null: all checks pass
};

const char kEmpty[] = "有编辑项为空！";
const char kNumberTooLong[] = "定额编号不能超过9个字！";
const char kUnitTooLong[] = "定额单位不能超过8个字！";
// Not a text of the dialog: the caller hands in the unit message, so any recognisable string shows
// that it is passed on.
const char kBadUnit[] = "bad unit";

// Rows with several faults fix the priority: an empty field first, then a bad unit, then a long
// number, then a long quota unit. White space is ignored only when deciding whether a field is
// empty; for the length it counts, so " 12345678 " has ten characters and is refused. Lengths are
// in characters, not bytes: nine Chinese characters pass as a number though they take eighteen
// bytes.
const FieldCase kCases[] = {
    {"all filled", "1-1", "挖土方", "m3", "100m3", nullptr},
    {"all empty: only the first message", "", "", "", "", kEmpty},
    {"empty number", "", "挖土方", "m3", "m3", kEmpty},
    {"empty name", "1-1", "", "m3", "m3", kEmpty},
    {"empty quota unit", "1-1", "挖土方", "", "m3", kEmpty},
    {"empty calculation unit", "1-1", "挖土方", "m3", "", kEmpty},
    {"empty beats a long number and a bad unit", "1234567890", "", "123456789", "M3", kEmpty},
    {"fields of blanks and tabs are empty", " ", "\t", " \t ", "m", kEmpty},
    {"one field of white space among filled ones", "1-1", " \r\n\t", "m3", "m3", kEmpty},
    {"a blank calculation unit is empty", "1-1", "挖土方", "m3", "  ", kEmpty},
    {"a full-width space is text", "1-1", "　", "m3", "m3", nullptr},
    {"capital M is no unit", "1-1", "挖土方", "m3", "M3", kBadUnit},
    {"a bad unit beats a long number", "1234567890", "挖土方", "123456789", "10", kBadUnit},
    {"blank after the unit", "1-1", "挖土方", "m3", "m3 ", kBadUnit},
    {"nine characters", "123456789", "挖土方", "m3", "m3", nullptr},
    {"nine Chinese characters, eighteen bytes", "一二三四五六七八九", "挖土方", "m3", "m3", nullptr},
    {"ten characters", "1234567890", "挖土方", "m3", "m3", kNumberTooLong},
    {"ten Chinese characters", "一二三四五六七八九十", "挖土方", "m3", "m3", kNumberTooLong},
    {"blanks count", "12345678 ", "挖土方", "m3", "m3", nullptr},
    {"blanks count, ten", " 12345678 ", "挖土方", "m3", "m3", kNumberTooLong},
    {"a long number beats a long unit", "1234567890", "挖土方", "123456789", "m3", kNumberTooLong},
    {"eight-character quota unit", "1-1", "挖土方", "一二三四五六七八", "m3", nullptr},
    {"nine-character quota unit", "1-1", "挖土方", "一二三四五六七八九", "m3", kUnitTooLong},
    {"nine ASCII characters of quota unit", "1-1", "挖土方", "123456789", "m3", kUnitTooLong},
    {"the name has no limit", "1-1", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", "m3", "m3", nullptr},
};
}  // namespace

TEST(CheckQuotaFields, RunsTheChecksInOrderAndGivesTheFirstMessage) {
    for (const FieldCase& test : kCases) {
        // A new dialog for every row keeps a field of one case from leaking into the next. It is
        // never shown; the checks read its members directly.
        CDeDataDlg dialog(nullptr);
        dialog.m_denumber = test.number;
        dialog.m_fxname = test.name;
        dialog.m_danw = test.unit;
        dialog.m_calcunit = test.calcUnit;
        CString message;
        bool passed = CheckQuotaFields(dialog, kBadUnit, message);
        // A null expectation must be handled apart, because EXPECT_STREQ treats a null pointer as
        // different from any string, even an empty one.
        if (!test.expected) {
            EXPECT_TRUE(passed) << test.what << ": " << message.GetString();
        } else {
            EXPECT_FALSE(passed) << test.what;
            EXPECT_STREQ(message, test.expected) << test.what;
        }
    }
}

// Both messages have the same words and differ only in where the line breaks, so the command must
// pass its own. CheckQuotaFields returns it unchanged, line break included.
TEST(CheckQuotaFields, TheUnitMessageBreaksTheLineWhereTheCommandSays) {
    EXPECT_STREQ(kAddBadUnitMessage, "计算单位不合法,\n请使用下拉菜单中的单位！");
    EXPECT_STREQ(kEditBadUnitMessage, "计算单位不合法,请使用\n下拉菜单中的单位！");
    CDeDataDlg dialog(nullptr);
    dialog.m_denumber = "1";
    dialog.m_fxname = "x";
    dialog.m_danw = "x";
    dialog.m_calcunit = "kilo";
    CString message;
    EXPECT_FALSE(CheckQuotaFields(dialog, kEditBadUnitMessage, message));
    EXPECT_STREQ(message, kEditBadUnitMessage);
}

// The code replaces the name in the same member, so 100m3 becomes 300 and the name is gone
// afterwards. HasUnitName is therefore asked before CalcUnitToCode, while the field still holds
// what the user chose.
TEST(CDeDataDlg, TurnsTheCalculationUnitIntoItsCodeInPlace) {
    CDeDataDlg dialog(nullptr);
    EXPECT_TRUE(dialog.m_denumber.IsEmpty() && dialog.m_fxname.IsEmpty() && dialog.m_danw.IsEmpty() && dialog.m_calcunit.IsEmpty());
    dialog.m_calcunit = "100m3";
    EXPECT_TRUE(dialog.HasUnitName());
    dialog.CalcUnitToCode();
    EXPECT_STREQ(dialog.m_calcunit, "300");
}
