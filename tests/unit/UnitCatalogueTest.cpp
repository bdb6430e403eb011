// The unit catalogue in both directions: exact, byte-for-byte matches only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../rules/UnitCatalogue.h"

namespace {
// One expected pairing, compared with the catalogue by position in one test and looked up from
// either side in another.
struct UnitCase {
    const char* name;
    const char* code;
};

// Written out independently of the catalogue, in the combo boxes' order.
const UnitCase kExpected[] = {
    {"m", "1"},       {"m2", "2"},       {"m3", "3"},       {"10m", "10"},     {"10m2", "20"},   {"10m3", "30"},
    {"100m", "100"},  {"100m2", "200"},  {"100m3", "300"},  {"1000m", "1000"}, {"1000m2", "2000"},
    {"1000m3", "3000"}, {"t", "4"},      {"10t", "40"},     {"100t", "400"},   {"kg", "5"},      {"10kg", "50"},
    {"100kg", "500"}, {"No.", "6"},      {"10No.", "60"},   {"100No.", "600"},
};
}  // namespace

TEST(UnitCatalogue, HoldsTheTwentyOneUnitsInOrder) {
    // Stops the test on a wrong count, since the loop below would otherwise index past the end of
    // kExpected.
    ASSERT_EQ(kUnitCount, 21);
    for (int i = 0; i < kUnitCount; ++i) {
        EXPECT_STREQ(kUnitCatalogue[i].name, kExpected[i].name) << i;
        EXPECT_STREQ(kUnitCatalogue[i].code, kExpected[i].code) << i;
    }
}

TEST(UnitCatalogue, MapsEveryNameToItsCodeAndBack) {
    // Duplicates collapse in the set, so two units sharing a code would leave fewer than 21
    // entries.
    std::set<std::string> codes;
    for (const UnitCase& unit : kExpected) {
        EXPECT_TRUE(IsUnitName(unit.name)) << unit.name;
        EXPECT_STREQ(UnitCodeFromName(unit.name), unit.code) << unit.name;
        EXPECT_STREQ(UnitNameFromCode(unit.code), unit.name) << unit.code;
        codes.insert(unit.code);
    }
    EXPECT_EQ(codes.size(), 21u);
}

TEST(UnitCatalogue, OtherTextsAreNoNames) {
    // Near misses: case, spaces and the full stop in "No." all count, and a code such as "3" is
    // not itself a name.
    const char* notNames[] = {"", "M", "M3", "KG", "NO.", "No", "no.", "1000t", "1000kg", "1000No.", " m3", "m3 ",
                              "10 m", "m\xB3", "m\xA3\xB3", "100", "3", "米"};
    for (const char* text : notNames) {
        EXPECT_FALSE(IsUnitName(text)) << text;
        // Not a name: the text comes back as it was.
        EXPECT_STREQ(UnitCodeFromName(text), text) << text;
    }
}

TEST(UnitCatalogue, OtherTextsAreNoCodes) {
    // Codes are compared as text, not as numbers: "0300", "+300" and "300.0" all equal 300, yet
    // only "300" gives "100m3". No match gives an empty string.
    const char* notCodes[] = {"", "0", "7", "0300", " 300", "300 ", "300.0", "+300", "3e2", "4000", "m3"};
    for (const char* text : notCodes) EXPECT_STREQ(UnitNameFromCode(text), "") << text;
}

TEST(UnitCatalogue, AnEmbeddedNulIsNotIgnored) {
    // The explicit lengths keep the NUL inside the text. A comparison that stopped at it would see
    // "m" and "3", both of which are in the catalogue.
    EXPECT_FALSE(IsUnitName(CString("m\0x", 3)));
    EXPECT_STREQ(UnitNameFromCode(CString("3\0", 2)), "");
}
