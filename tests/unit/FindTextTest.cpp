// How the find compares texts (full-width and half-width forms, case), the
// library look-up with the text bound, and the order of the matches.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../data/FindFolding.h"
#include "../../data/LibrarySearch.h"
#include "../../entry/FindOrder.h"
#include "SessionFixture.h"

using fixture::Library;

// The typed text is folded once by the caller with FoldForFind, while HoldsFolded gets the stored
// text as it is, so the two arguments cannot be swapped. An empty typed text is held by no text,
// not by every text.
TEST(FindFolding, FullWidthAndHalfWidthFormsAndCaseMatchEachOther) {
    struct Case {
        const wchar_t* text;
        const wchar_t* typed;
        bool holds;
    };
    // Each side is written in full-width forms in turn, because folding must work on both. U+3000
    // counts as a blank, but ￥ does not become a backslash. "aab" holding "ab" needs a search that
    // starts again at the second a after the first attempt breaks off.
    const Case cases[] = {
        {L"ＧＪ-１０２", L"gj-102", true},  {L"gj-102", L"ＧＪ－１０２", true}, {L"Ｐｖｃ管", L"PVC", true},
        {L"人工挖土方", L"挖土", true},      {L"人工挖土方", L"挖石", false},     {L"第\x3000一章", L"第 一", true},
        {L"价格￥5", L"\\5", false},         {L"ab", L"abc", false},              {L"abc", L"", false},
        {L"", L"a", false},                  {L"x1-10", L"1-1", true},            {L"aab", L"ab", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsFolded(c.text, FoldForFind(c.typed)), c.holds) << "\"" << CString::FromUtf16(c.text).GetString()
                                                                      << "\" holding \""
                                                                      << CString::FromUtf16(c.typed).GetString() << "\"";
}

// The full-width forms run from U+FF01 to U+FF5E and lie 0xFEE0 above their ASCII counterparts: Ａ
// is 0xFF21, less 0xFEE0 is 0x41, then lower-cased to a. The text holds both ends of the range, ！
// and ～, and the two single characters checked after it lie just outside.
TEST(FindFolding, KeepsEveryOtherCharacterAndTheLength) {
    std::wstring folded = FoldForFind(L"Ａ定额～！＂ｚ");
    EXPECT_EQ(folded, L"a定额~!\"z");
    EXPECT_EQ(FoldedForFind(0xFF00), static_cast<wchar_t>(0xFF00));  // before the full-width forms
    EXPECT_EQ(FoldedForFind(0xFF5F), static_cast<wchar_t>(0xFF5F));  // after them
}

// Every row is there for one case: 100x would match "100%" if % were a wildcard, 3-1 holds a t in
// its name but has no unit, and 4-1 belongs to a chapter code no chapter has, yet is still found.
TEST_F(SessionTest, LibrarySearchFindsChaptersAndCompleteItemsByNumberOrNameWithTheTextBound) {
    Library& library = MakeLibrary({{"1.0.0", "土方工程"}, {"2.0.0", "石方"}, {"3.0.0", "１００%"}},
                                   {{"Ｔ-1", "人工挖沟", "m3", "3", "1.0.0"},
                                    {"t-2", "机械", "m3", "3", "2.0.0"},
                                    {"3-1", "t形", nullptr, "3", "2.0.0"},  // incomplete: the list leaves it out
                                    {"100x", "百", "m", "1", "3.0.0"},
                                    {"4-1", "名'; DROP ysdek; --", "m", "1", "9.0.0"}});
    ASSERT_TRUE(db.Open(library.Path()));
    CLibrarySearch search(db);
    // The hits are joined as they come, so the expected strings also fix the order in which Find
    // returns them.
    auto numbers = [](const LibraryMatches& found) {
        std::string out;
        for (const FoundQuota& quota : found.quotas) out += std::string(quota.number) + "@" + quota.chapterCode.GetString() + " ";
        return out;
    };
    auto codes = [](const LibraryMatches& found) {
        std::string out;
        for (const CString& code : found.chapterCodes) out += std::string(code) + " ";
        return out;
    };
    struct Case {
        const wchar_t* text;
        const char* quotas;
        const char* chapters;
    };
    // "t" finds Ｔ-1 by its full-width number, and "100%" finds chapter 3.0.0 although its digits
    // are stored full-width. An empty text succeeds with no matches.
    const Case cases[] = {
        {L"t", "Ｔ-1@1.0.0 t-2@2.0.0 ", ""},
        {L"方", "", "1.0.0 2.0.0 "},
        {L"100%", "", "3.0.0 "},      // % is a character, not a wildcard
        {L"1_0", "", ""},              // nor is _
        {L"'; DROP", "4-1@9.0.0 ", ""},
        {L"", "", ""},
    };
    for (const Case& c : cases) {
        LibraryMatches found;
        ASSERT_TRUE(search.Find(c.text, found)) << db.LastError().GetString();
        EXPECT_EQ(numbers(found), c.quotas) << CString::FromUtf16(c.text).GetString();
        EXPECT_EQ(codes(found), c.chapters) << CString::FromUtf16(c.text).GetString();
    }
    // All five items are still there, so the quote and the DROP in the typed text were only
    // searched for and not run as SQL.
    EXPECT_EQ(library.Count("SELECT count(*) FROM ysdek"), 5);
}

// Without the column fxname the query cannot run. Find must then return false, since true with
// empty matches would tell the user that the library does not hold the text.
TEST_F(SessionTest, LibrarySearchFailureIsNotNothingFound) {
    Library& library = MakeLibrary({{"1.0.0", "甲"}});
    library.Exec("ALTER TABLE ysdek RENAME COLUMN fxname TO othername");
    ASSERT_TRUE(db.Open(library.Path()));
    LibraryMatches found;
    EXPECT_FALSE(CLibrarySearch(db).Find(L"甲", found));
}

namespace {
// Chapter entries as a walk through the tree meets them.
struct Walk {
    // The stops point into entries, so entries must not grow once they are made, and a copied Walk
    // would still point into the one it was copied from.
    std::vector<ChapterEntry> entries;
    std::vector<ChapterStop> stops;
    Walk(std::initializer_list<std::pair<const char*, bool>> chapters) {
        long long key = 1;
        for (const auto& chapter : chapters) entries.push_back(ChapterEntry{key++, chapter.first, nullptr, 0, false});
        // This needs its own loop after all entries are in: a push_back that moves the vector's
        // storage would leave earlier stops pointing at freed memory. The bool marks a chapter
        // that has sections under it.
        size_t i = 0;
        for (const auto& chapter : chapters) stops.push_back(ChapterStop{&entries[i++], chapter.second});
    }
};

// The hits in the find's order, one line each.
std::string Outline(std::vector<FindHit> hits) {
    // std::sort may swap equal elements, which does not show here because the key is not printed.
    // The hits are taken by value so that the caller's order stays as it was.
    std::sort(hits.begin(), hits.end(), [](const FindHit& a, const FindHit& b) { return FindsBefore(a, b, CQuotaOrder()); });
    // Indexed by FindHit::kind, so the names must stand in the order of that enum's values.
    const char* kinds[] = {"chapter", "listed", "under-parent", "no-chapter"};
    std::string out;
    for (const FindHit& hit : hits)
        out += std::string(kinds[hit.kind]) + " " + std::to_string(hit.stop) + " " +
               (hit.IsQuota() ? hit.number.GetString() : hit.chapterCode.GetString()) + "\n";
    return out;
}

// Where steps from each hit in turn lead: "position:number" with "+" when wrapped.
std::string Steps(const std::vector<FindHit>& hits, int direction, int count, const CQuotaOrder& order = CQuotaOrder()) {
    std::string out;
    // Null means that no hit has been reached yet: a step forward then leads to the first hit in
    // order, a step back to the last. Later it points into hits, which must not change meanwhile.
    const FindHit* from = nullptr;
    for (int i = 0; i < count; ++i) {
        FindStep step = StepFrom(hits, from, direction, order);
        from = &hits[static_cast<size_t>(step.index)];
        out += std::to_string(step.position) + ":" + from->number.GetString() + (step.wrapped ? "+" : "") + " ";
    }
    return out;
}

LibraryMatches Items(std::vector<FoundQuota> quotas) {
    LibraryMatches matches;
    matches.quotas = std::move(quotas);
    return matches;
}
}  // namespace

// Stop numbers count along the walk, so 10.0.0 is 0 and 2.0.0 is 2. Item 1-1 hangs directly on a
// chapter with sections and is therefore "under-parent". The code 9.0.0 and the empty code have no
// stop; they get -1 but must sort last, not first.
TEST(FindOrder, ChaptersInTreeOrderTheirOwnItemsFirstAndItemsWithoutAChapterLast) {
    // The walk: 10.0.0 (with a section 10.1.0), then 2.0.0; not the codes' order.
    Walk walk({{"10.0.0", true}, {"10.1.0", false}, {"2.0.0", false}});
    LibraryMatches matches;
    matches.chapterCodes = {"2.0.0", "10.1.0"};
    matches.quotas = {{1, "2-10", "2.0.0"}, {2, "9-1", "9.0.0"}, {3, "2-9", "2.0.0"},  {4, "10-1", "10.1.0"},
                      {5, "1-1", "10.0.0"}, {6, "x", ""},        {7, "2-9", "2.0.0"}};
    EXPECT_EQ(Outline(PlaceFindHits(walk.stops, matches)),
              "under-parent 0 1-1\n"
              "chapter 1 10.1.0\n"
              "listed 1 10-1\n"
              "chapter 2 2.0.0\n"
              "listed 2 2-9\n"
              "listed 2 2-9\n"
              "listed 2 2-10\n"
              "no-chapter -1 9-1\n"
              "no-chapter -1 x\n");
}

// Both stops carry 1.0.0, and the item must appear once, at stop 0, or the find would visit it
// twice.
TEST(FindOrder, ItemsOfACodeTwoTreeItemsCarryGoWithTheFirst) {
    Walk walk({{"1.0.0", false}, {"1.0.0", false}});
    EXPECT_EQ(Outline(PlaceFindHits(walk.stops, Items({{1, "1-1", "1.0.0"}}))), "listed 0 1-1\n");
}

TEST(FindOrder, WithinAChapterTheListsOrderIsTheNaturalOrderOfTheNumberThenStoredOrder) {
    struct Case {
        const char* first;
        long long firstKey;
        const char* second;
        long long secondKey;
    };
    // The keys run against the numbers except in the A-1 pair, so the key may decide only when the
    // numbers are equal: 1-2 with key 9 still comes before 1-10 with key 1.
    const Case cases[] = {{"1-2", 9, "1-10", 1}, {"1-9", 5, "1-10", 2}, {"A-1", 1, "A-1", 2}, {"第二项", 3, "第十项", 1}};
    auto hit = [](const char* number, long long key) {
        FindHit found;
        found.kind = FindHit::kListedQuota;
        found.number = number;
        found.key = key;
        return found;
    };
    for (const Case& c : cases) {
        FindHit first = hit(c.first, c.firstKey), second = hit(c.second, c.secondKey);
        EXPECT_TRUE(ListsBefore(first, second, CQuotaOrder())) << c.first << " before " << c.second;
        // The reverse must be false as well, since std::sort requires a strict order.
        EXPECT_FALSE(ListsBefore(second, first, CQuotaOrder())) << c.second << " after " << c.first;
    }
}

// Sorted by another column (a header click, twice for falling), the list
// shows a chapter's rows in that order, and the find goes through them so.
TEST(FindOrder, WithinAChapterTheFindFollowsTheColumnTheListIsSortedBy) {
    Walk walk({{"1.0.0", false}});
    LibraryMatches matches;
    matches.quotas = {{1, "1-1", "1.0.0", "乙", "m", "1"}, {2, "1-2", "1.0.0", "甲", "t", "4"},
                      {3, "1-10", "1.0.0", "丙", "kg", "5"}};
    std::vector<FindHit> hits = PlaceFindHits(walk.stops, matches);
    CQuotaOrder byName;
    byName.Choose(QuotaRow::Name);
    EXPECT_EQ(Steps(hits, +1, 3), "1:1-1 2:1-2 3:1-10 ");
    // 丙 < 甲 < 乙 by their GBK codes, as the list sorts them.
    EXPECT_EQ(Steps(hits, +1, 3, byName), "1:1-10 2:1-2 3:1-1 ");
    byName.Choose(QuotaRow::Name);  // falling
    EXPECT_EQ(Steps(hits, +1, 3, byName), "1:1-1 2:1-2 3:1-10 ");
    EXPECT_EQ(Steps(hits, -1, 3, byName), "3:1-10 2:1-2 1:1-1 ");
    // The codes 1, 4 and 5 would give 1-1, 1-2, 1-10; the names m, t and kg put 1-10 first.
    CQuotaOrder byCalculationUnit;
    byCalculationUnit.Choose(QuotaRow::UnitCode);  // by the unit's name: kg, m, t
    EXPECT_EQ(Steps(hits, +1, 3, byCalculationUnit), "1:1-10 2:1-1 3:1-2 ");
}

// Position is the rank in the find's order counted from 1, not the index in the vector: 1-2 is
// stored third and has position 1. With four hits the fifth step is the first to wrap, and a
// single hit leads back to itself, marked as wrapped.
TEST(FindOrder, StepsGoOnInOrderAndWrapAtEitherEnd) {
    Walk walk({{"1.0.0", false}, {"2.0.0", false}});
    // Stored out of order.
    std::vector<FindHit> hits =
        PlaceFindHits(walk.stops, Items({{1, "2-1", "2.0.0"}, {2, "1-10", "1.0.0"}, {3, "1-2", "1.0.0"}, {4, "0-1", "7.0.0"}}));
    EXPECT_EQ(Steps(hits, +1, 5), "1:1-2 2:1-10 3:2-1 4:0-1 1:1-2+ ");
    EXPECT_EQ(Steps(hits, -1, 5), "4:0-1 3:2-1 2:1-10 1:1-2 4:0-1+ ");
    EXPECT_EQ(Steps(std::vector<FindHit>(hits.begin(), hits.begin() + 1), +1, 2), "1:2-1 1:2-1+ ");
    EXPECT_EQ(StepFrom({}, nullptr, +1, CQuotaOrder()).index, -1);
}

// The starting hit is not in the list, so StepFrom has to find its place by comparing, not by
// index or address. 1-2 falls between 1-1 and 1-3, so neither direction skips a hit or wraps.
TEST(FindOrder, AStepFromARowThatIsGoneGoesOnFromWhereItStood) {
    Walk walk({{"1.0.0", false}});
    std::vector<FindHit> hits = PlaceFindHits(walk.stops, Items({{1, "1-1", "1.0.0"}, {3, "1-3", "1.0.0"}}));
    FindHit gone = PlaceFindHits(walk.stops, Items({{2, "1-2", "1.0.0"}}))[0];
    FindStep forward = StepFrom(hits, &gone, +1, CQuotaOrder()), back = StepFrom(hits, &gone, -1, CQuotaOrder());
    EXPECT_EQ(hits[static_cast<size_t>(forward.index)].number, "1-3");
    EXPECT_EQ(forward.position, 2);
    EXPECT_FALSE(forward.wrapped);
    EXPECT_EQ(hits[static_cast<size_t>(back.index)].number, "1-1");
    EXPECT_EQ(back.position, 1);
}
