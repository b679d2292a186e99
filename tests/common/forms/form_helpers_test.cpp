/*
 * Tests that typed dates are expanded in place to DD-MM-YYYY before being checked, and also tests
 * the helpers for number text, padding, name joining and completion.
 */
#include "common/forms/form_helpers.h"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// Six digits take a two-digit year as 20YY, while eight digits carry the full year. The text is
// rewritten even when the date is then rejected, and empty text is accepted unchanged.
TEST(FormHelpers, TypedDatesAreRewrittenThenChecked) {
    const struct {
        const char* typed;
        const char* rewritten;
        bool valid;
    } cases[] = {{"010524", "01-05-2024", true},   {"01052024", "01-05-2024", true}, {"010599", "01-05-2099", true},
                 {"991324", "99-13-2024", false},  {"45-13-2024", "45-13-2024", false}, {"", "", true},
                 {"31022024", "31-02-2024", false}};
    for (const auto& c : cases) {
        std::string text = c.typed;
        EXPECT_EQ(ValidateDateText(text), c.valid) << c.typed;
        EXPECT_EQ(text, c.rewritten) << c.typed;
    }
}

TEST(FormHelpers, NumbersPaddingNamesAndCompletion) {
    // Empty text counts as a number, and a sign and one point are allowed; exponents, grouping
    // commas and a lone sign are not.
    for (auto t : {"", "12", "-1.5", "+0.25"}) EXPECT_TRUE(IsNumberText(t)) << t;
    for (auto t : {"1e5", "1,000", "-", "1.2.3", "abc"}) EXPECT_FALSE(IsNumberText(t)) << t;
    // The output is one character wider than the width given: 42 at width 5 gives six characters,
    // and a longer value is never cut.
    EXPECT_EQ(PadLeftInteger(42, 5), "    42");
    EXPECT_EQ(PadLeftInteger(123456, 5), "123456");
    EXPECT_EQ(PadLeftNumber(2.5, 4), "  2.5");
    EXPECT_EQ(PadRightText("AB", 3), "AB  ");
    EXPECT_EQ(JoinNameParts("Ravi", "", "Rao"), "Ravi  Rao");
    // Matching ignores case and returns the position of the matching item, here 1 for BANKNIFTY,
    // or nothing when no item matches.
    EXPECT_EQ(AutoCompleteMatch({"NIFTY", "BANKNIFTY"}, "ban"), 1u);
    EXPECT_FALSE(AutoCompleteMatch({"NIFTY"}, "x"));
}

}  // namespace
}  // namespace tarvex
