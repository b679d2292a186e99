/*
 * Covers the ICCL POCM readers for BFO: a normal day's file, the on-expiry variant that also fills
 * FOSYMBOLCLOSPRICE, and files that must change nothing. The pocm helper puts the given values at
 * the listed 1-based fields. The cases then compare outcomes and the rows left behind.
 */
#include "prices_fixture.h"

#include <fmt/format.h>

namespace tarvex::prices::test {
namespace {

// A POCM line: 1 date, 9 code, 11 symbol, 12 expiry, 13 strike, 14 type, 35 price.
std::string pocm(std::string date, std::string code, std::string sym, std::string expiry, std::string strike,
                 std::string type, std::string price) {
    // Filler is "x", not empty, so every unused field holds text; the price is the 35th and last
    // field.
    std::vector<std::string> f(35, "x");
    f[0] = date, f[8] = code, f[10] = sym, f[11] = expiry, f[12] = strike, f[13] = type, f[34] = price;
    return fmt::format("{}\n", fmt::join(f, ","));
}

class PocmTest : public PricesTest {
protected:
    PriceImportInput bfo(const std::string& file, const char* type) {
        PriceImportInput in;
        in.trade_date = "26-12-2024";
        in.file = file;
        in.exchange = "BFO";
        in.file_type = type;
        return in;
    }
};

TEST_F(PocmTest, ReplacesTheDaysPricesKeepsARepeatOnceAndFlagsTheNearestFuture) {
    price("2024-12-26", "FUTSTKOLD26DEC2024", "BFO");
    price("2024-12-26", "FUTSTKOLD26DEC2024", "NFO");
    // Two SENSEX futures, the first with spaces around the symbol, then the same option twice. The
    // old BFO row must go while the NFO row stays.
    auto file = write("pocm.csv", pocm("26-DEC-2024", "IF", " SENSEX ", "26-DEC-2024", "", "", "80000.5") +
                                      pocm("26-DEC-2024", "IF", "SENSEX", "30-JAN-2025", "", "", "80100") +
                                      pocm("26-DEC-2024", "IO", "SENSEX", "26-DEC-2024", "80000", "CE", "12") +
                                      pocm("26-DEC-2024", "IO", "SENSEX", "26-DEC-2024", "80000", "CE", "13"));
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), bfo(file, "ICCL_BFO_POCM"), p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_TRUE(p.saw("File Imported Successfully!"));
    // Four lines make three records: the repeated option is kept once at its first price, 12. The
    // padded symbol is trimmed into FUTIDXSENSEX26DEC2024, the future flagged as nearest.
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(count("FODAILYPRICE", "exchange = 'BFO'"), 3);
    EXPECT_EQ(count("FODAILYPRICE", "exchange = 'NFO'"), 1);
    EXPECT_EQ(one("SELECT closprice::numeric(18,4) FROM " + table("FODAILYPRICE") + " WHERE optiontype = 'CE'"), "12.0000");
    EXPECT_EQ(one("SELECT string_agg(contname, ',') FROM " + table("FODAILYPRICE") +
                  " WHERE nearexpflag = '1'"),
              "FUTIDXSENSEX26DEC2024");
}

TEST_F(PocmTest, OnExpiryTheFirstExpiringLineOfEachUnderlyingGivesItsPrice) {
    // The row with no exchange survives the import; the one under B, the code BFO uses here, is
    // replaced.
    con().exec("INSERT INTO " + table("FOSYMBOLCLOSPRICE") + " (wdate, symbol, closprice, exchange) VALUES "
               "('2024-12-26', 'KEEP', 1, NULL), ('2024-12-26', 'GONE', 1, 'B')");
    // The future comes first, so SENSEX gets 21450.50, not the option's 112; ACC expires in
    // January and gets no price.
    auto file = write("pocm.csv", pocm("26-DEC-2024", "IF", "SENSEX", "26-DEC-2024", "", "", "21450.50") +
                                      pocm("26-DEC-2024", "IO", "SENSEX", "26-DEC-2024", "80000", "CE", "112") +
                                      pocm("26-DEC-2024", "SF", "ACC", "30-JAN-2025", "", "", "9"));
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), bfo(file, "ICCL POCM File(On Expiry)"), p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported);
    EXPECT_EQ(one("SELECT string_agg(symbol || '/' || closprice::numeric(18,4) || '/' || COALESCE(exchange, '-'), ',' ORDER BY "
                  "symbol) FROM " + table("FOSYMBOLCLOSPRICE")),
              "KEEP/1.0000/-,SENSEX/21450.5000/B");
}

TEST_F(PocmTest, ABadLineOrAnotherDateChangesNothing) {
    // Each case must leave only this row: nothing is written unless the whole file is read.
    price("2024-12-26", "FUTSTKOLD26DEC2024", "BFO");
    struct Case {
        const char* why;
        std::string file;
        ImportOutcome outcome;
    } cases[] = {
        {"unknown code", pocm("26-DEC-2024", "IF", "A", "26-DEC-2024", "", "", "1") +
                             pocm("26-DEC-2024", "XX", "A", "26-DEC-2024", "", "", "1"),
         ImportOutcome::Aborted},
        {"short line", pocm("26-DEC-2024", "IF", "A", "26-DEC-2024", "", "", "1") + "26-DEC-2024,a,b\n",
         ImportOutcome::Aborted},
        {"line of another date", pocm("26-DEC-2024", "IF", "A", "26-DEC-2024", "", "", "1") +
                                     pocm("27-DEC-2024", "IF", "B", "26-DEC-2024", "", "", "1"),
         ImportOutcome::Aborted},
        {"file of another date", pocm("27-DEC-2024", "IF", "A", "26-DEC-2024", "", "", "1"), ImportOutcome::Refused},
    };
    // A bad later line aborts, while a first line of another date is refused; either way the
    // earlier row stays.
    for (auto& c : cases) {
        ScriptedPrompter p;
        auto r = ImportClosingPrices(session(), bfo(write("p.csv", c.file), "ICCL_BFO_POCM"), p);
        EXPECT_EQ(r.outcome, c.outcome) << c.why;
        EXPECT_EQ(count("FODAILYPRICE"), 1) << c.why;
    }
}

}  // namespace
}  // namespace tarvex::prices::test
