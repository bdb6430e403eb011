// The quota edit dialog as the add command opens it: its unit lists, its
// checks and how it shows the texts again after a refusal.
#include <gtest/gtest.h>

#include "QuotaSteps.h"

using fixture::Library;
using robot::Robot;
using namespace quota_steps;

namespace {
// The order matters as well as the content: a field shows the first item that begins with its
// text, so moving an item can change what a short text turns into. Each unit ends with a comma,
// the last one too, because ComboItems writes them that way.
const char kUnitOrder[] =
    "m,m2,m3,10m,10m2,10m3,100m,100m2,100m3,1000m,1000m2,1000m3,t,10t,100t,kg,10kg,100kg,No.,10No.,100No.,";

std::string ComboItems(HWND combo) {
    std::string out;
    int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so it must be larger than the longest
        // item; those of the catalogue have at most six characters, as 1000m2.
        char text[64] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out += std::string(text) + ",";
    }
    return out;
}

// CB_GETCURSEL gives CB_ERR when no list item is selected, which tells an empty or freely typed
// field from one showing a catalogue unit.
int ComboSelection(HWND editor, int id) { return static_cast<int>(::SendDlgItemMessageA(editor, id, CB_GETCURSEL, 0, 0)); }

// A chapter without sub-chapters, so that adding is allowed, and without items, so that the list
// and the file hold just what a test adds.
Library OneChapter() { return Library({{"1.0.0", "第一章"}}); }
}  // namespace

TEST(QuotaDialog, BothUnitListsHoldTheCatalogueEachTimeItOpensAndAddStartsEmpty) {
    Library library = OneChapter();
    std::string firstUnits, firstCalcUnits, secondUnits, secondCalcUnits, firstFields;
    // Zero would mean that the first unit is selected; the checks expect CB_ERR, so a step that
    // never ran is noticed.
    int unitSelection = 0, calcSelection = 0;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        firstUnits = ComboItems(::GetDlgItem(editor, ids::kUnit));
        firstCalcUnits = ComboItems(::GetDlgItem(editor, ids::kCalcUnit));
        firstFields = Joined(Read(r, editor));
        unitSelection = ComboSelection(editor, ids::kUnit);
        calcSelection = ComboSelection(editor, ids::kCalcUnit);
        r.Click(editor, IDOK);  // all empty: refused, and the dialog opens again
        r.Answer();
        editor = WaitEditor(r);
        // Read a second time to catch a list that is left empty, or filled twice, when the dialog
        // returns after a refusal.
        secondUnits = ComboItems(::GetDlgItem(editor, ids::kUnit));
        secondCalcUnits = ComboItems(::GetDlgItem(editor, ids::kCalcUnit));
        r.Click(editor, IDCANCEL);
        r.WaitGone(editor);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(firstUnits, kUnitOrder);
    EXPECT_EQ(firstCalcUnits, kUnitOrder);
    EXPECT_EQ(secondUnits, kUnitOrder);
    EXPECT_EQ(secondCalcUnits, kUnitOrder);
    // Four empty fields joined by three separators.
    EXPECT_EQ(firstFields, "|||");
    EXPECT_EQ(unitSelection, CB_ERR);
    EXPECT_EQ(calcSelection, CB_ERR);
}

// One attempt after another, each refused by the next check in order, then
// accepted; every refusal shows one message and the texts come back.
TEST(QuotaDialog, ChecksRunInOrderWithOneMessageEachAndTheTextsComeBack) {
    Library library = OneChapter();
    // `typed` is the input; the robot fills in the other members, which are checked after the
    // window has closed.
    struct Attempt {
        Fields typed;
        Robot::Message message;
        bool onlyThatMessage = false;
        std::string shownAgain;
        int calcSelection = 0;
    };
    // Each attempt repairs just the fault reported before it and leaves the later ones in, which
    // fixes the order of the checks. The second has a bad calculation unit, a number of 10
    // characters and a unit of 9, and only the calculation unit is reported; the third corrects
    // that and is refused for the number; the fourth shortens the number to 9 and is refused for
    // the unit.
    std::vector<Attempt> attempts = {
        {{"", "", "", ""}},
        {{"一二三四五六七八九十", "挖土方", "一二三四五六七八九", "M3"}},
        {{"一二三四五六七八九十", "挖土方", "一二三四五六七八九", "m3"}},
        {{"一二三四五六七八九", "挖土方", "一二三四五六七八九", "m3"}},
    };
    std::string list;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        for (Attempt& attempt : attempts) {
            Fill(r, editor, attempt.typed);
            r.Click(editor, IDOK);
            attempt.message = r.Answer();
            editor = WaitEditor(r);
            // Checked once the editor is back, so that a second message for another fault of the
            // same attempt would be seen.
            attempt.onlyThatMessage = NoMessageBox(r);
            attempt.shownAgain = Joined(Read(r, editor));
            attempt.calcSelection = ComboSelection(editor, ids::kCalcUnit);
        }
        // Exactly at both limits, 9 characters for the number and 8 for the unit. They are counted
        // as characters: in a double-byte code page these texts take 18 and 16 bytes.
        Fill(r, editor, {"一二三四五六七八九", "挖土方", "一二三四五六七八", "m3"});
        ConfirmAccepted(r, editor);
        list = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    // In the order of `attempts`, as the loop below pairs them by index.
    const char* expected[] = {"有编辑项为空！", "计算单位不合法,\n请使用下拉菜单中的单位！", "定额编号不能超过9个字！",
                              "定额单位不能超过8个字！"};
    for (size_t i = 0; i < attempts.size(); ++i) {
        const Attempt& attempt = attempts[i];
        EXPECT_STREQ(attempt.message.text, expected[i]) << i;
        EXPECT_STREQ(attempt.message.caption, "提示") << i;
        EXPECT_EQ(attempt.message.icon, 0u) << i;
        EXPECT_FALSE(attempt.message.hasCancel) << i;
        EXPECT_TRUE(attempt.onlyThatMessage) << i;
    }
    EXPECT_EQ(attempts[0].shownAgain, "|||");
    // M3 is no unit, but it begins the list item m3 (case ignored), which the field then shows.
    EXPECT_EQ(attempts[1].shownAgain, "一二三四五六七八九十|挖土方|一二三四五六七八九|m3");
    // m3 is the third item of the catalogue, index 2 counted from 0: the text was matched to the
    // list item and not merely rewritten.
    EXPECT_EQ(attempts[1].calcSelection, 2);
    EXPECT_EQ(attempts[3].shownAgain, "一二三四五六七八九|挖土方|一二三四五六七八九|m3");
    EXPECT_EQ(list, "一二三四五六七八九|挖土方|一二三四五六七八|m3\n");
    EXPECT_EQ(StoredOutline(library), "一二三四五六七八九|挖土方|一二三四五六七八|3|1.0.0\n");
}

// The fields show the first list item that begins with the text; a text
// that begins none is shown and saved as typed.
TEST(QuotaDialog, UnitFieldsShowTheFirstListItemBeginningWithTheText) {
    Library library = OneChapter();
    std::string afterTen, secondAdd;
    Robot::Message refusal;
    CreatOutcome outcome = RunCreat(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第一章"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        // Both units are beginnings of catalogue items. k is allowed as a free unit, but 10 is no
        // calculation unit, so the attempt is refused; on the way back k becomes kg, and 10
        // becomes 10m, the first item beginning with it, ahead of 10m2 and 10m3.
        Fill(r, editor, {"A-1", "一", "k", "10"});
        r.Click(editor, IDOK);
        refusal = r.Answer();
        editor = WaitEditor(r);
        afterTen = Joined(Read(r, editor));
        ConfirmAccepted(r, editor);  // k now reads kg and 10 reads 10m
        r.Click(main.window, ids::kAdd);
        editor = WaitEditor(r);
        // 个 begins no catalogue item and is kept, while 100t is an item itself.
        Fill(r, editor, {"A-2", "二", "个", "100t"});
        ConfirmAccepted(r, editor);
        secondAdd = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_STREQ(refusal.text, "计算单位不合法,\n请使用下拉菜单中的单位！");
    EXPECT_EQ(afterTen, "A-1|一|kg|10m");
    EXPECT_EQ(secondAdd, "A-1|一|kg|10m\nA-2|二|个|100t\n");
    // What is stored is what the fields showed at the accepted OK, kg and 10m, not the k and 10
    // typed first. 10m is written as 10 and 100t as 400.
    EXPECT_EQ(StoredOutline(library), "A-1|一|kg|10|1.0.0\nA-2|二|个|400|1.0.0\n");
}
