/*
 * Checks the character scrambler. There are eight position tables over a fixed set of printable
 * characters, and whole passwords are scrambled by position. whole_set builds that set: ASCII 32
 * to 126 without the lower-case letters and the backtick, 95 - 27 = 68 characters.
 */
#include "users/scrambler.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvex::users {
namespace {

std::string whole_set() {
    std::string s;
    for (int c = 32; c <= 126; ++c)
        if (!((c >= 'a' && c <= 'z') || c == '`')) s += char(c);
    return s;
}

// For each position 1 to 8, every character maps to one character of the set, and the 68 images
// are distinct. Unscrambling at that position gives the character back.
TEST(Scrambler, EveryPositionTableIsOneToOneOnTheSet) {
    const std::string set = whole_set();
    ASSERT_EQ(set.size(), 68u);
    for (int p = 1; p <= 8; ++p) {
        std::set<std::string> images;
        for (char c : set) {
            std::string s = ScrambleChar(c, p);
            ASSERT_EQ(s.size(), 1u);
            EXPECT_TRUE(in_scrambler_set(s[0]));
            EXPECT_EQ(UnscrambleChar(s[0], p), std::string(1, c));
            images.insert(s);
        }
        EXPECT_EQ(images.size(), 68u) << "table " << p;
    }
}

// Scrambling gives an empty string for a lower-case letter, the backtick, or a position outside 1
// to 8.
TEST(Scrambler, CharactersOutsideTheSetOrPositionsPastEightGiveNothing) {
    EXPECT_EQ(ScrambleChar('a', 1), "");
    EXPECT_EQ(ScrambleChar('`', 1), "");
    EXPECT_EQ(ScrambleChar('A', 9), "");
    EXPECT_EQ(ScrambleChar('A', 0), "");
    EXPECT_EQ(UnscrambleChar('z', 2), "");
}

// Round trips keep the length. Only the last eight characters are scrambled, so "XYPASS1234"
// scrambles like "PASS1234".
TEST(Scrambler, PasswordsRoundTripAndOnlyTheLastEightCount) {
    EXPECT_EQ(ScramblePassword(""), "");
    EXPECT_EQ(UnscramblePassword(""), "");
    for (std::string pw : {"A", "PASS1234", "' X\"~{}_", "AB CD'9"}) {
        std::string s = ScramblePassword(pw);
        EXPECT_EQ(s.size(), pw.size());
        EXPECT_EQ(UnscramblePassword(s), pw);
    }
    EXPECT_EQ(ScramblePassword("XYPASS1234"), ScramblePassword("PASS1234"));
    EXPECT_EQ(ScramblePassword("PASS1234").size(), 8u);
}

TEST(Scrambler, AnUnmappableCharacterKeepsTheOthersInPlace) {
    // "AbC": reversed "CbA"; b contributes nothing, A keeps position 3.
    EXPECT_EQ(ScramblePassword("AbC"), ScrambleChar('C', 1) + ScrambleChar('A', 3));
}

}  // namespace
}  // namespace tarvex::users
