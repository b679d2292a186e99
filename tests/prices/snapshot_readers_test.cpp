/*
 * Tests ImportClosingPrices on two file layouts: BSE expiry-day price files and market-watch
 * snapshot files. Each test builds its lines with the bse and snap helpers, writes the file
 * through the fixture, runs the import with a ScriptedPrompter, and then checks the outcome, the
 * record count and the rows left in the price tables. The fields of PriceImportInput (trade date,
 * file, exchange, file type and the two flags) decide which reader runs. A second call on the same
 * input, changed in one field, checks that the file is refused or aborted without writing
 * anything.
 */
#include "prices_fixture.h"

#include <fmt/format.h>

namespace tarvex::prices::test {
namespace {

// A BSE price file line: 1 date, 4 expiry, 20 price, 22 symbol.
std::string bse(std::string date, std::string expiry, std::string price, std::string sym) {
    // All 23 fields start as "a", so every unused column is non-empty. Only indices 0, 3, 19 and
    // 21 carry the test values, and the trailing newline lets lines be concatenated into one file.
    std::vector<std::string> f(23, "a");
    f[0] = date, f[3] = expiry, f[19] = price, f[21] = sym;
    return fmt::format("{}\n", fmt::join(f, ","));
}

// A snapshot line of 37 fields: time, instrument, symbol, expiry, strike,
// type, ..., 13 last traded price, 14 closing price.
std::string snap(std::string time, std::string instr, std::string sym, std::string expiry, std::string strike,
                 std::string type, std::string ltp, std::string close) {
    // Unused fields stay empty. Indices 12 and 13 hold the last traded price and the closing
    // price.
    std::vector<std::string> f(37, "");
    f[0] = time, f[1] = instr, f[2] = sym, f[3] = expiry, f[4] = strike, f[5] = type, f[12] = ltp, f[13] = close;
    return fmt::format("{}\n", fmt::join(f, ","));
}

class SnapshotReadersTest : public PricesTest {};

TEST_F(SnapshotReadersTest, ExpiryDayBseIndicesReplaceOnlyTheirOwnPrices) {
    // Seeds exchange N rows so the test can see which prices the import replaces: SENSEX 1 becomes
    // 100.5, while ACC keeps 2 even though the file has ACC at 7.
    con().exec("INSERT INTO " + table("FOSYMBOLCLOSPRICE") + " (wdate, symbol, closprice, exchange) VALUES "
               "('2024-12-27', 'SENSEX', 1, 'N'), ('2024-12-27', 'ACC', 2, 'N')");
    // The quoted 'SENSEX' duplicate, the SENSEX row whose expiry differs from its date and the ACC
    // row are expected to add nothing, which leaves two records: SENSEX and BANKEX.
    auto file = write("bse.csv", "heading\n" + bse("27-DEC-2024", "27-DEC-2024", "100.50", "SENSEX") +
                                     bse("27-DEC-2024", "27-DEC-2024", "100.5", "'SENSEX'") +
                                     bse("27-DEC-2024", "31-JAN-2025", "105", "SENSEX") +
                                     bse("27-DEC-2024", "27-DEC-2024", "60", "BANKEX") +
                                     bse("27-DEC-2024", "27-DEC-2024", "7", "ACC"));
    PriceImportInput in;
    // The trade date is given as day-month-year digits, while the file's dates use a month
    // abbreviation.
    in.trade_date = "27-12-2024";
    in.file = file;
    in.exchange = "NFO";
    in.file_type = "CSV File";
    in.exp_day_bse_symbol = true;
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), in, p);
    // Streams the last prompt text, if there is one, so a failed assertion shows why the import
    // stopped.
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_EQ(r.records, 2);
    EXPECT_EQ(one("SELECT string_agg(symbol || '/' || closprice::numeric(18,4), ',' ORDER BY symbol) FROM " +
                  table("FOSYMBOLCLOSPRICE")),
              "ACC/2.0000,BANKEX/60.0000,SENSEX/100.5000");
    // A trade date one day earlier than the file's date makes the same file refused with a date
    // message.
    in.trade_date = "26-12-2024";
    EXPECT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Refused);
    EXPECT_TRUE(p.saw("File Doesn't belong to given date"));
}

TEST_F(SnapshotReadersTest, SnapshotKeepsEachContractsLatestTimeComparedAsATime) {
    con().exec("INSERT INTO " + table("FODAILYPRICE_NEW") + " (wdate, contname) VALUES ('2024-03-28', 'STALE')");
    // As text, 9:30:00 sorts after 10:00:00. The expected future row holds the 10:00:00 line's
    // values, and the option keeps 15:29:59 over both 11:00:00 lines.
    auto file = write("MW28032024.csv",
                      "TimeOfLogging,Instrument\n" +
                          snap("10:00:00", "FUTIDX", "NIFTY", "28MAR2024", "XX", "XX", "22000", "21990") +
                          snap("9:30:00", "FUTIDX", "NIFTY", "28MAR2024", "XX", "XX", "21900", "21890") +
                          snap("15:29:59", "OPTIDX", "NIFTY", "28MAR2024", "22000", "CE", "0", "12.5") +
                          snap("11:00:00", "OPTIDX", "NIFTY", "28MAR2024", "22000", "CE", "14", "13") +
                          snap("11:00:00", "OPTIDX", "NIFTY", "28MAR2024", "", "PE", "5", "5"));
    PriceImportInput in;
    in.trade_date = "28-03-2024";
    in.file = file;
    // With ltp_rates set, the rows go to FODAILYPRICE_NEW, and FODAILYPRICE stays empty, as
    // asserted below.
    in.ltp_rates = true;
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), in, p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    // Expected: the STALE row is gone, each contract name joins instrument, symbol and expiry, the
    // future's XX strike and type become 0 and FX, and the PE line with an empty strike leaves no
    // row.
    EXPECT_EQ(one("SELECT string_agg(contname || '/' || strikeprice::numeric(18,4) || '/' || optiontype || '/' || "
                  "closprice::numeric(18,4) || '/' || ltp::numeric(18,4), ',' ORDER BY contname) FROM " + table("FODAILYPRICE_NEW")),
              "FUTIDXNIFTY28MAR2024/0.0000/FX/22000.0000/22000.0000,"
              "OPTIDXNIFTY28MAR2024/22000.0000/CE/0.0000/12.5000");
    EXPECT_EQ(count("FODAILYPRICE"), 0);

    // The header starts with timeofLogging in a different case from the first file, and LTP sits
    // in the thirteenth field.
    auto bad = write("MW28032024b.csv", "timeofLogging,Instrument,x,x,x,x,x,x,x,x,x,x,LTP\n");
    in.file = bad;
    EXPECT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Refused);  // the name's date is 032024b
    // The abort, like the refusal before it, writes nothing: the table still holds the two earlier
    // rows.
    in.file = write("MW_28032024.csv", "timeofLogging,Instrument,x,x,x,x,x,x,x,x,x,x,LTP\n");
    EXPECT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Aborted);
    EXPECT_EQ(count("FODAILYPRICE_NEW"), 2);
}

}  // namespace
}  // namespace tarvex::prices::test
