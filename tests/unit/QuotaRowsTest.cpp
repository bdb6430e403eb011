// The rows of a chapter as one buffer of texts: every field comes back as it
// went in, whatever was appended or replaced around it, and its ANSI form is
// the one CString::FromUtf16 gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../data/QuotaRows.h"

namespace {
// Field hands out a view, so the text is copied here into a string that gtest can compare and
// print.
std::wstring Of(std::wstring_view text) { return std::wstring(text); }

// One text to store, with `what` as the label a failing check prints. `lossy` tells whether its
// ANSI form must lose a character.
struct TextCase {
    const char* what;
    std::wstring text;
    bool lossy;
};

// The NUL case is built with an explicit length of 3. Taken from the bare literal, the text would
// end at the NUL and the case would shrink to "a".
std::vector<TextCase> TextCases() {
    return {
        {"empty", L"", false},
        {"ASCII", L"A-1.2 m3", false},
        {"a NUL inside", std::wstring(L"a\0b", 3), false},
        {"Chinese", L"第十一章 土石方工程", false},
        {"a character GBK lacks", L"工程\u0E01", true},
        {"a character beyond the BMP", L"定额\U0001F600", true},
        {"a long Chinese text", std::wstring(300, L'\u5B9A'), false},
    };
}
}  // namespace

// The seven texts repeat over 2000 rows with a running number, so a row that came back with
// another row's text or key would show.
TEST(QuotaRows, EveryFieldComesBackAsStoredWhileTheBufferGrows) {
    CQuotaRows rows;
    const std::vector<TextCase> cases = TextCases();
    // Enough rows that the buffer moves several times under the early ones.
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        const TextCase& c = cases[static_cast<size_t>(i) % cases.size()];
        // The views in `fields` only point at this string, so it must be a named local that lives
        // until Append has returned.
        std::wstring number = L"N" + std::to_wstring(i);
        const std::wstring_view fields[CQuotaRows::kFieldCount] = {number, c.text, L"m3", L"300"};
        rows.Append(1000 + i, fields);
    }
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));
    // Reading starts only after the last Append, so even row 0 is read from the buffer in its
    // final place.
    for (int i = 0; i < count; ++i) {
        const TextCase& c = cases[static_cast<size_t>(i) % cases.size()];
        EXPECT_EQ(rows.Key(i), 1000 + i);
        EXPECT_EQ(Of(rows.Field(i, QuotaRow::Number)), L"N" + std::to_wstring(i));
        EXPECT_EQ(Of(rows.Field(i, QuotaRow::Name)), c.text) << c.what;
        EXPECT_EQ(Of(rows.Field(i, QuotaRow::Unit)), L"m3");
        EXPECT_EQ(Of(rows.Field(i, QuotaRow::UnitCode)), L"300");
    }
}

TEST(QuotaRows, AnAnsiFieldIsWhatFromUtf16GivesWithItsLossyMark) {
    CQuotaRows rows;
    const std::vector<TextCase> cases = TextCases();
    for (const TextCase& c : cases) {
        // The same text goes into Name and Unit while Number stays plain ASCII. The checks on the
        // marks below can so tell that a lossy character marks its own field and not the whole
        // row.
        const std::wstring_view fields[CQuotaRows::kFieldCount] = {L"1-1", c.text, c.text, L"3"};
        rows.Append(1, fields);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const TextCase& c = cases[i];
        // The flag starts at the opposite of what is expected, so an AnsiField that left it unset
        // would fail the check below.
        bool expectedLossy = !c.lossy, lossy = !c.lossy;
        CString expected = CString::FromUtf16(c.text.c_str(), static_cast<int>(c.text.size()), expectedLossy);
        CString text = rows.AnsiField(i, QuotaRow::Name, lossy);
        // Both sides are compared by length, not as C strings. For "a\0b" a C string comparison
        // would look at "a" alone and miss a lost tail.
        EXPECT_EQ(std::string(text.GetString(), static_cast<size_t>(text.GetLength())),
                  std::string(expected.GetString(), static_cast<size_t>(expected.GetLength())))
            << c.what;
        EXPECT_EQ(lossy, c.lossy) << c.what;
        QuotaRow row = rows.AnsiRow(i);
        EXPECT_EQ(row.lossy[QuotaRow::Unit], c.lossy) << c.what;
        EXPECT_FALSE(row.lossy[QuotaRow::Number]) << c.what;
        EXPECT_STREQ(row.unitCode, "3");
    }
}

TEST(QuotaRows, ReplacingAndRemovingTouchOnlyTheirOwnFieldsAndRows) {
    CQuotaRows rows;
    const std::wstring_view first[CQuotaRows::kFieldCount] = {L"1-1", L"挖土\u0E01", L"m3", L"3"};
    const std::wstring_view second[CQuotaRows::kFieldCount] = {L"1-2", L"运土", L"t", L"4"};
    rows.Append(7, first);
    rows.Append(9, second);
    // This row goes in as ANSI text through the other Append, and its name is read back below as
    // the UTF-16 text.
    QuotaRow typed;
    typed.key = 12;
    typed.number = "1-3";
    typed.name = "回填";
    typed.unit = "m";
    typed.unitCode = "1";
    rows.Append(typed);

    // The new unit has five characters where the old one had two, so it can't simply overwrite the
    // old text in place. The neighbouring name and the other rows are checked for that reason.
    rows.SetField(0, QuotaRow::Unit, CString("100m3"));
    EXPECT_EQ(Of(rows.Field(0, QuotaRow::Unit)), L"100m3");
    EXPECT_EQ(Of(rows.Field(0, QuotaRow::Name)), L"挖土\u0E01");  // the stored text, not its '?' form
    EXPECT_EQ(Of(rows.Field(1, QuotaRow::Unit)), L"t");
    EXPECT_EQ(Of(rows.Field(2, QuotaRow::Name)), L"回填");
    EXPECT_EQ(rows.Key(2), 12);

    // The rows behind the removed one move up, so key 12 is found at index 1 afterwards.
    rows.Remove(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.Key(0), 7);
    EXPECT_EQ(rows.Key(1), 12);
    EXPECT_EQ(Of(rows.Field(1, QuotaRow::Number)), L"1-3");

    rows.Clear();
    EXPECT_TRUE(rows.empty());
    // After Clear the indexes start again at 0, and the appended row must not pick up text from
    // the rows before.
    rows.Append(typed);
    EXPECT_EQ(Of(rows.Field(0, QuotaRow::UnitCode)), L"1");
}

// Rows moved, reordered or removed keep their keys and texts together.
TEST(QuotaRows, MovedReorderedAndRemovedRowsKeepTheirTexts) {
    CQuotaRows rows;
    for (int i = 0; i < 6; ++i) {
        std::wstring number = L"N" + std::to_wstring(i);
        const std::wstring_view fields[CQuotaRows::kFieldCount] = {number, L"名", L"m", L"1"};
        rows.Append(i, fields);
    }
    // Gives the keys in row order as one string, which works because each key is a single digit.
    // On the way it checks that the number text of each row still belongs to its key.
    auto keys = [&] {
        std::wstring out;
        for (size_t row = 0; row < rows.size(); ++row) {
            EXPECT_EQ(Of(rows.Field(row, QuotaRow::Number)), L"N" + std::to_wstring(rows.Key(row)));
            out += std::to_wstring(rows.Key(row));
        }
        return out;
    };
    // The row is taken out and put in so that it ends up at the second index: 012345 without the 4
    // is 01235, and 4 at index 1 gives 041235.
    rows.Move(4, 1);
    EXPECT_EQ(keys(), L"041235");
    // The target counts in the finished order, so 5 is the last place and the rows between move up
    // by one.
    rows.Move(0, 5);
    EXPECT_EQ(keys(), L"412350");
    rows.Move(2, 2);
    EXPECT_EQ(keys(), L"412350");
    rows.Reorder({5, 4, 3, 2, 1, 0});
    EXPECT_EQ(keys(), L"053214");
    // The indexes all mean the rows as they stand before the call. In 053214 they name 0, 3 and 4,
    // which leaves 521; removing one after the other with shifting indexes would take out
    // different rows.
    rows.Remove(std::vector<size_t>{0, 2, 5});
    EXPECT_EQ(keys(), L"521");
    rows.Remove(std::vector<size_t>{});
    EXPECT_EQ(keys(), L"521");
}
