/*
 * Checks the NCL and EQD readers of ImportClosingPrices. One NCL file is imported for BFO and then
 * for NFO, and an EQD file is imported for BFO. The ncl helper places values at the fields the
 * comment lists. The tests then compare FODAILYPRICE and FOSYMBOLCLOSPRICE rows and the outcomes
 * for files of another date or with a bad line.
 */
#include "prices_fixture.h"

#include <fmt/format.h>

namespace tarvex::prices::test {
namespace {

// An NCL line: 1 date, 5 code, 8 symbol, 10 expiry, 12 strike, 13 type,
// 18 close, 21 NSE symbol, 22 settlement price, 23 open interest.
std::string ncl(std::string date, std::string code, std::string sym, std::string expiry, std::string strike,
                std::string type, std::string close, std::string settle, std::string oi = "") {
    // The field numbers above count from 1, so field 18 is f[17]; every other field stays empty.
    std::vector<std::string> f(23, "");
    f[0] = date, f[4] = code, f[7] = sym, f[9] = expiry, f[11] = strike, f[12] = type, f[17] = close,
    f[20] = "N" + sym, f[21] = settle, f[22] = oi;
    return fmt::format("{}\n", fmt::join(f, ","));
}

// Each NCL file starts with this heading; the four rows counted per exchange come from the data
// lines only.
const std::string kHeading = "TradDt,a,b,c,FinInstrmTp\n";

class EqdNclTest : public PricesTest {
protected:
    PriceImportInput input(const std::string& file, const char* type, const char* exchange) {
        PriceImportInput in;
        in.trade_date = "28-03-2024";
        in.file = file;
        in.file_type = type;
        in.exchange = exchange;
        return in;
    }
};

TEST_F(EqdNclTest, NclReplacesTheExchangesDayWithSettlementPricesAndFuturesCodes) {
    // Each exchange has an old row of the day, which the import must replace.
    price("2024-03-28", "FUTIDXOLD28MAR2024", "BFO");
    price("2024-03-28", "FUTIDXOLD28MAR2024", "NFO");
    auto file = write("ncl.csv", kHeading + ncl("2024-03-28", "IDF", "NIFTY", "2024-03-28", "", "", "22000", "22010") +
                                     ncl("2024-03-28", "IDF", "NIFTY", "2024-04-25", "", "FF", "22100", "22110") +
                                     ncl("2024-03-28", "IDO", "NIFTY", "2024-03-28", "22000", "CE", "999", "10") +
                                     ncl("2024-03-28", "IDO", "NIFTY", "2024-03-28", "21000", "CE", "1000", "1000.5"));
    // The same file goes in twice: BFO stores its futures as FX, NFO as FF, and each exchange ends
    // with four rows.
    for (auto [exchange, futures] : {std::pair{"BFO", "FX"}, std::pair{"NFO", "FF"}}) {
        ScriptedPrompter p;
        auto in = input(file, "NCL", exchange);
        // The underlying prices are checked after the loop under codes B and N. The expiring
        // future's 22000 is taken, not the options' 999 and 1000, which would sort above it as
        // text, nor the April future's 22100.
        in.expiry_day_prices = true;
        auto r = ImportClosingPrices(session(), in, p);
        ASSERT_EQ(r.outcome, ImportOutcome::Imported) << exchange;
        EXPECT_EQ(count("FODAILYPRICE", fmt::format("exchange = '{}'", exchange)), 4);
        EXPECT_EQ(count("FODAILYPRICE", fmt::format("exchange = '{}' AND optiontype = '{}'", exchange, futures)), 2);
        // The future expiring on the date keeps its settlement, 22010, not its close, 22000, in
        // both price columns, and its NSE symbol comes from field 21.
        EXPECT_EQ(one("SELECT closprice::numeric(18,4) || '/' || rate_option::numeric(18,4) || '/' || nsesymbol || '/' || sym FROM " +
                      table("FODAILYPRICE") +
                      fmt::format(" WHERE exchange = '{}' AND contname = 'FUTIDXNIFTY28MAR2024'", exchange)),
                  "22010.0000/22010.0000/NNIFTY/NIFTY");
        EXPECT_EQ(one("SELECT contname FROM " + table("FODAILYPRICE") +
                      fmt::format(" WHERE exchange = '{}' AND nearexpflag = '1'", exchange)),
                  "FUTIDXNIFTY28MAR2024");
    }
    // The underlying's price of the expiry day is the greatest field 18, as a number.
    EXPECT_EQ(one("SELECT string_agg(exchange || '/' || closprice::numeric(18,4), ',' ORDER BY exchange) FROM " +
                  table("FOSYMBOLCLOSPRICE") + " WHERE symbol = 'NIFTY'"),
              "B/22000.0000,N/22000.0000");

    ScriptedPrompter p;
    auto other = input(file, "NCL", "NFO");
    other.trade_date = "29-03-2024";
    // Lines dated 28-03 are refused for 29-03, with the message spelled as shown.
    EXPECT_EQ(ImportClosingPrices(session(), other, p).outcome, ImportOutcome::Refused);
    EXPECT_TRUE(p.saw("File Doesn't Belongs To Given Date"));
    // B's settlement 'x2' is not a number, so the import aborts: line A, though valid, is not
    // written and NFO keeps its earlier four rows.
    auto bad = input(write("bad.csv", kHeading + ncl("2024-03-28", "IDF", "A", "2024-03-28", "", "", "1", "2") +
                                          ncl("2024-03-28", "IDF", "B", "2024-03-28", "", "", "1", "x2")),
                     "NCL", "NFO");
    EXPECT_EQ(ImportClosingPrices(session(), bad, p).outcome, ImportOutcome::Aborted);
    EXPECT_EQ(count("FODAILYPRICE", "exchange = 'NFO'"), 4);
}

TEST_F(EqdNclTest, EqdAddsOnlySymbolsWithoutAPriceOfTheDayAsNfo) {
    price("2024-03-28", "FUTSTKACC25APR2024", "BFO");
    price("2024-03-28", "FUTSTKGUJGASLTD25APR2024", "NFO");
    // ACC has a BFO price and GUJGAS is stored as GUJGASLTD under NFO, so both futures are
    // skipped. Only the two options are added, each as NFO, though the import is for BFO. The
    // quoted "7" reads as 7, and UNITDSPR is stored under the MCDOWELL-N name.
    auto file = write("eqd.csv", "28-03-2024,x,SF,ACC,25-APR-2024,0,FF,100\n"
                                 "28-03-2024,x,SF,GUJGAS,25-APR-2024,0,FF,200\n"
                                 "28-03-2024,x,SO,UNITDSPR,25-APR-2024,1100,CE,3.5\n"
                                 "28-03-2024,x,IO,NIFTY,25-APR-2024,22000,PE,\"7\"\n");
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), input(file, "EQD", "BFO"), p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported);
    EXPECT_TRUE(p.saw("Closing Rate File Successfully Imported"));
    // closprice <> 1 hides the two fixture rows, which keep their default price.
    EXPECT_EQ(one("SELECT string_agg(contname || '/' || exchange || '/' || optiontype, ',' ORDER BY contname) FROM " +
                  table("FODAILYPRICE") + " WHERE closprice <> 1"),
              "OPTIDXNIFTY25APR2024/NFO/PE,OPTSTKMCDOWELL-N25APR2024/NFO/CE");
    // The second line is dated 27-03-2024, so the import aborts and even the valid ZEE line is not
    // written.
    auto other = write("eqd2.csv", "28-03-2024,x,SF,ZEE,25-APR-2024,0,FF,100\n"
                                   "27-03-2024,x,SF,ZEN,25-APR-2024,0,FF,100\n");
    EXPECT_EQ(ImportClosingPrices(session(), input(other, "EQD", "NFO"), p).outcome, ImportOutcome::Aborted);
    EXPECT_EQ(count("FODAILYPRICE", "contname LIKE '%ZE%'"), 0);
}

}  // namespace
}  // namespace tarvex::prices::test
