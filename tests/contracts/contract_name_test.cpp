/*
 * Tests the database-free contract-name helpers. ContractName joins the trimmed, upper-cased type
 * and symbol to a DDMONYYYY expiry with an English month. The parse helpers read names and
 * exchange expiry texts back into dates, and they refuse impossible dates and other forms.
 */
#include "masters/contracts/contract_name.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace tarvex::contracts;
using namespace std::chrono;

TEST(ContractName, JoinsTypeSymbolAndEnglishUpperCaseExpiry) {
    EXPECT_EQ(ContractName(" futidx", "abc ", year_month_day{year(2021), January, day(28)}), "FUTIDXABC28JAN2021");
    EXPECT_EQ(ContractName("FUTSTK", "X", year_month_day{year(2012), June, day(5)}), "FUTSTKX05JUN2012");
}

TEST(ContractName, StaysEnglishUnderAnotherLocale) {
    // Whatever locale the machine has, the month is written in English.
    const char* had = std::setlocale(LC_ALL, nullptr);
    // Copied into a string because later setlocale calls may overwrite the text behind the
    // returned pointer. A null return falls back to C.
    std::string keep = had ? had : "C";
    // Each locale is tried in turn. One the machine lacks is refused and leaves the previous one
    // in force, so the last available locale stays set.
    for (const char* loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) std::setlocale(LC_ALL, loc);
    EXPECT_EQ(ContractName("OPTSTK", "ABC", year_month_day{year(2020), December, day(31)}), "OPTSTKABC31DEC2020");
    EXPECT_EQ(ContractName("OPTSTK", "ABC", year_month_day{year(2020), May, day(1)}), "OPTSTKABC01MAY2020");
    // Restores the starting locale so later tests in the process are not affected.
    std::setlocale(LC_ALL, keep.c_str());
}

TEST(ContractName, NameRoundTripsThroughItsParts) {
    auto name = ContractName("FUTIDX", "NIFTY", year_month_day{year(2024), March, day(28)});
    EXPECT_EQ(ExpiryFromName(name), (year_month_day{year(2024), March, day(28)}));
    EXPECT_EQ(SymbolFromName(name), "NIFTY");
    EXPECT_TRUE(IsFuture(name));
    EXPECT_FALSE(IsOption(name));
    // A month text that is not a month gives no expiry.
    EXPECT_FALSE(ExpiryFromName("FUTIDXNIFTY28XYZ2024").has_value());
}

TEST(ContractName, ReadsExchangeExpiryTexts) {
    // A two-digit year is read as 20YY.
    EXPECT_EQ(ParseDdMonYy("27-Mar-14"), (year_month_day{year(2014), March, day(27)}));
    // An upper-case month and a four-digit year are accepted too.
    EXPECT_EQ(ParseDdMonYy("27-MAR-2014"), (year_month_day{year(2014), March, day(27)}));
    // An impossible day is refused, not rolled over into March.
    EXPECT_FALSE(ParseDdMonYy("31-Feb-2014").has_value());
    EXPECT_FALSE(ParseDdMonYy("2014-03-27").has_value());
    // This reader takes the date with no separators and accepts a lower-case month.
    EXPECT_EQ(ParseDdMonYyyy("28jan2010"), (year_month_day{year(2010), January, day(28)}));
}
