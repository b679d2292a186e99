/*
 * Tests ImportClosingPrices on comma-separated closing-price files for the NFO and BFO exchanges,
 * with each file built line by line from cn. A successful import writes FODAILYPRICE rows for the
 * trade date, opens missing CONTRACTS rows, updates lot sizes and fills FOMTMPER for the near
 * month. A bad line, a file of another date or a missing file leaves the tables as they were, and
 * the outcome and the messages recorded by ScriptedPrompter are checked. Files are written with
 * write, prices are seeded with price, and tables are read with count and one.
 */
#include "prices_fixture.h"

#include <fmt/format.h>

namespace tarvex::prices::test {
namespace {

// One CN line: date, instrument, symbol, expiry, strike, type, lot, option
// rate (18), close (19), underlying (20), alternative symbol (22).
std::string cn(std::string date, std::string instr, std::string sym, std::string expiry, std::string strike,
               std::string type, std::string lot, std::string rate, std::string close, std::string under = "",
               std::string alt = "") {
    // Counting fields from one, the filler x is field 7 and lot is field 8; a to i fill fields 9
    // to 17, j is 21 and k ends the line at 23.
    return fmt::format("{},{},{},{},{},{},x,{},a,b,c,d,e,f,g,h,i,{},{},{},j,{},k\n", date, instr, sym, expiry, strike,
                       type, lot, rate, close, under, alt);
}

class CnReadersTest : public PricesTest {
protected:
    PriceImportInput nse(const std::string& file) {
        PriceImportInput in;
        // The box date is DD-MM-YYYY, while the file's lines carry DD-MON-YYYY.
        in.trade_date = "28-03-2024";
        in.file = file;
        in.exchange = "NFO";
        return in;
    }
    std::string nse_file() {
        // The third line quotes its date and symbol; the contract name FUTSTKACC25APR2024 checked
        // below shows the quotes are removed.
        return write("F_CN01_NSE_28032024.Csv",
                     cn("28-MAR-2024", "FUTIDX", "NIFTY", "28-MAR-2024", "0", "FF", "50", "", "22000.5") +
                         cn("28-MAR-2024", "OPTIDX", "NIFTY", "25-APR-2024", "22000", "CE", "50", "110", "120.25") +
                         cn("\"28-MAR-2024\"", "FUTSTK", "\"ACC\"", "25-APR-2024", "0", "FF", "300", "", "2100"));
    }
};

TEST_F(CnReadersTest, NseImportWritesPricesOpensContractsAndKeepsLotSizes) {
    // A NIFTY March future already exists under BFO with lot size 25.
    con().exec("INSERT INTO " + table("CONTRACTS") +
               " (instrument_type, symbol, expirydate, contname, lotsize, exchange) VALUES "
               "('FUTIDX','NIFTY','2024-03-28','FUTIDXNIFTY28MAR2024',25,'BFO')");
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), nse(nse_file()), p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_TRUE(p.saw("Closing Price Successfully Imported"));
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(count("FODAILYPRICE", "wdate = '2024-03-28' AND exchange = 'NFO'"), 3);
    // "FF" futures carry a null option type; quotes are removed.
    EXPECT_EQ(count("FODAILYPRICE", "contname = 'FUTIDXNIFTY28MAR2024' AND optiontype IS NULL"), 1);
    EXPECT_EQ(count("FODAILYPRICE", "contname = 'FUTSTKACC25APR2024'"), 1);
    // The future's empty option rate is stored as zero.
    EXPECT_EQ(one("SELECT rate_option FROM " + table("FODAILYPRICE") + " WHERE contname = 'FUTIDXNIFTY28MAR2024'"),
              "0.0000");
    // An existing name under another exchange is not opened again, but its lot size follows the file.
    EXPECT_EQ(count("CONTRACTS", "contname = 'FUTIDXNIFTY28MAR2024'"), 1);
    EXPECT_EQ(one("SELECT lotsize FROM " + table("CONTRACTS") + " WHERE contname = 'FUTIDXNIFTY28MAR2024'"), "50");
    // Two contracts are opened under NFO, the option and the ACC future; the NIFTY future already
    // under BFO is not opened again.
    EXPECT_EQ(count("CONTRACTS", "exchange = 'NFO'"), 2);
    // The near month is March 2024 (the earliest expiry before the import): NIFTY only.
    EXPECT_EQ(count("FOMTMPER"), 1);
    EXPECT_EQ(one("SELECT instrument || '/' || lotsize || '/' || mtmvalper FROM " + table("FOMTMPER")),
              "NIFTY/50/10.00");
}

TEST_F(CnReadersTest, ReimportReplacesPricesOfTheDayNeverDuplicates) {
    ScriptedPrompter p;
    auto file = nse_file();
    ImportClosingPrices(session(), nse(file), p);
    ImportClosingPrices(session(), nse(file), p);
    // A second import of the same file leaves the same counts as a single import.
    EXPECT_EQ(count("FODAILYPRICE"), 3);
    EXPECT_EQ(count("CONTRACTS"), 3);
    EXPECT_EQ(count("FOMTMPER"), 1);
}

TEST_F(CnReadersTest, OneBadLineImportsNothingAndKeepsTheDaysOldPrices) {
    // Seeds an older price for the same day, which every failing case must leave in place.
    price("2024-03-28", "FUTIDXOLD28MAR2024", "NFO");
    struct Case {
        const char* why;
        std::string line;
    } cases[] = {
        {"price not a number", cn("28-MAR-2024", "FUTSTK", "ACC", "25-APR-2024", "0", "FF", "300", "", "21x0")},
        {"another date", cn("27-MAR-2024", "FUTSTK", "ACC", "25-APR-2024", "0", "FF", "300", "", "2100")},
        {"contract twice", cn("28-MAR-2024", "FUTIDX", "NIFTY", "28-MAR-2024", "0", "FF", "50", "", "1")},
        {"too few fields", "28-MAR-2024,FUTSTK,ACC\n"},
    };
    for (auto& c : cases) {
        ScriptedPrompter p;
        auto file = write("bad.csv", cn("28-MAR-2024", "FUTIDX", "NIFTY", "28-MAR-2024", "0", "FF", "50", "", "2") +
                                         c.line);
        auto r = ImportClosingPrices(session(), nse(file), p);
        EXPECT_EQ(r.outcome, ImportOutcome::Aborted) << c.why;
        ASSERT_EQ(r.rejected.size(), 1u) << c.why;
        EXPECT_EQ(r.rejected[0].line, 2) << c.why;
        ASSERT_FALSE(p.shown.empty());
        EXPECT_TRUE(p.shown.back().text.starts_with("import Aborted")) << c.why;
        // Neither the good first line nor any contract is written, and the day's old price
        // survives: the import is all or nothing.
        EXPECT_EQ(count("FODAILYPRICE"), 1) << c.why;
        EXPECT_EQ(count("FODAILYPRICE", "contname = 'FUTIDXOLD28MAR2024'"), 1) << c.why;
        EXPECT_EQ(count("CONTRACTS"), 0) << c.why;
    }
}

TEST_F(CnReadersTest, FileOfAnotherDayIsRefusedAndThePricesStay) {
    price("2024-03-28", "FUTIDXOLD28MAR2024", "NFO");
    ScriptedPrompter p;
    auto in = nse(nse_file());
    // The box date is moved to the next day, which also gets an old price; the file's 28 March
    // lines are refused, and both old prices stay.
    in.trade_date = "29-03-2024";
    price("2024-03-29", "FUTIDXOLD28MAR2024", "NFO");
    auto r = ImportClosingPrices(session(), in, p);
    EXPECT_EQ(r.outcome, ImportOutcome::Refused);
    EXPECT_TRUE(p.saw("File Doesn't Belongs To Given Date"));
    EXPECT_EQ(count("FODAILYPRICE"), 2);
    in.file = (dir_ / "missing.csv").string();
    EXPECT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Refused);
    EXPECT_TRUE(p.saw("File Name is Missing or Invalid!"));
}

TEST_F(CnReadersTest, LineReaderTakesLeadingNumbersAndTheBoxDate) {
    ScriptedPrompter p;
    auto in = nse(write("t.csv", cn("28-MAR-2024", "FUTIDX", "NIFTY", "28-03-2024", "0", "FF", "50", "", "22000.5x")));
    // With the loader turned off, the line reader takes 22000.5 from 22000.5x, and the stored
    // wdate is the box date.
    in.using_loader = false;
    auto r = ImportClosingPrices(session(), in, p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported);
    EXPECT_EQ(count("FODAILYPRICE", "closprice = 22000.5 AND wdate = '2024-03-28'"), 1);
}

class BseCnTest : public CnReadersTest {
protected:
    PriceImportInput bse(const std::string& file, const std::string& date = "27-12-2024") {
        PriceImportInput in;
        in.trade_date = date;
        in.file = file;
        in.exchange = "BFO";
        return in;
    }
};

TEST_F(BseCnTest, NearExpiryFlagOnTheDecemberJanuaryBoundary) {
    ScriptedPrompter p;
    // IF, IO and SF lines carry the alternative symbol in field 22, and the contract names below
    // are built from it.
    auto file = write("b.csv", cn("27-DEC-2024", "IF", "X", "27-DEC-2024", "0", "FF", "20", "", "100", "", "SENSEX") +
                                   cn("27-DEC-2024", "IF", "X", "31-JAN-2025", "0", "FF", "20", "", "101", "", "SENSEX") +
                                   cn("27-DEC-2024", "IF", "X", "28-FEB-2025", "0", "FF", "20", "", "102", "", "SENSEX") +
                                   cn("27-DEC-2024", "IO", "X", "27-DEC-2024", "100", "CE", "20", "", "5", "", "SENSEX") +
                                   cn("27-DEC-2024", "SF", "X", "31-JAN-2025", "0", "FF", "300", "", "9", "", "ACC"));
    auto r = ImportClosingPrices(session(), bse(file), p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported);
    // Four rows get FX, one for each futures line (three IF and one SF); the IO line is the CE
    // option.
    EXPECT_EQ(count("FODAILYPRICE", "optiontype = 'FX'"), 4);
    EXPECT_EQ(con().exec("SELECT contname FROM " + table("FODAILYPRICE") + " WHERE nearexpflag = '1' ORDER BY 1")
                  .size(),
              2);
    // Exactly two rows are flagged near expiry: the 27 December index future and the ACC January
    // future. The 27 December option is left without the flag.
    EXPECT_EQ(count("FODAILYPRICE", "nearexpflag = '1' AND contname IN ('FUTIDXSENSEX27DEC2024', "
                                    "'FUTSTKACC31JAN2025')"),
              2);
    EXPECT_EQ(count("FODAILYPRICE", "contname = 'OPTIDXSENSEX27DEC2024' AND nearexpflag IS NULL"), 1);
}

TEST_F(BseCnTest, NearMonthComparesTheYearToo) {
    // Before the import the earliest expiry on or after the date is in January 2025.
    con().exec("INSERT INTO " + table("CONTRACTS") + " (instrument_type, symbol, expirydate, contname, exchange) "
               "VALUES ('FUTIDX','SENSEX','2025-01-31','FUTIDXSENSEX31JAN2025','BFO')");
    ScriptedPrompter p;
    auto file = write("b.csv", cn("30-DEC-2024", "IF", "X", "31-JAN-2025", "0", "FF", "20", "", "1", "", "SENSEX") +
                                   cn("30-DEC-2024", "SF", "X", "29-JAN-2026", "0", "FF", "300", "", "9", "", "ACC"));
    // ACC's January 2026 expiry shares the month of January 2025 but not its year, so only SENSEX
    // gets an FOMTMPER row.
    ASSERT_EQ(ImportClosingPrices(session(), bse(file, "30-12-2024"), p).outcome, ImportOutcome::Imported);
    EXPECT_EQ(count("FOMTMPER", "instrument = 'SENSEX'"), 1);
    EXPECT_EQ(count("FOMTMPER", "instrument = 'ACC'"), 0);
}

TEST_F(BseCnTest, ExpiryDayUnderlyingPriceIsTheGreatestNumber) {
    ScriptedPrompter p;
    auto in = bse(write("b.csv", cn("27-DEC-2024", "IF", "X", "27-DEC-2024", "0", "FF", "20", "", "1", "999", "SENSEX") +
                                     cn("27-DEC-2024", "IO", "X", "27-DEC-2024", "5", "CE", "20", "", "1", "1000",
                                        "SENSEX") +
                                     cn("27-DEC-2024", "SF", "X", "31-JAN-2025", "0", "FF", "20", "", "1", "7", "ACC")));
    // With expiry-day prices on, one FOSYMBOLCLOSPRICE row is written for the symbol expiring on
    // the trade date. Of its two underlying values, 999 and 1000, the greater is kept, and it is
    // stored with exchange B.
    in.expiry_day_prices = true;
    ASSERT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Imported);
    EXPECT_EQ(count("FOSYMBOLCLOSPRICE"), 1);
    EXPECT_EQ(one("SELECT symbol || '/' || closprice || '/' || exchange FROM " + table("FOSYMBOLCLOSPRICE")),
              "SENSEX/1000.0000/B");
}

}  // namespace
}  // namespace tarvex::prices::test
