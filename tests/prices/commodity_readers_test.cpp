/*
 * Drives ImportClosingPrices through MCXCO and ICEX commodity files, an unknown file type, an
 * empty deletion and a cash-market file. Each test writes a file into the fixture's folder, builds
 * a PriceImportInput and runs the import with a ScriptedPrompter. It then checks the outcome, the
 * prompts shown and the rows left in FODAILYPRICE and FOSYMBOLCLOSPRICE.
 */
#include "prices_fixture.h"

namespace tarvex::prices::test {
namespace {

// An MCX line: date, -, -, -, type, symbol, expiry, -, strike, option, ..., close (15).
std::string mcx(const std::string& date, const std::string& type, const std::string& sym, const std::string& exp,
                const std::string& opt, const std::string& close) {
    // Field 9, the strike, is always empty, and the unused fields get fixed letters, so lines
    // differ only in the six given values.
    return date + ",a,b,c," + type + "," + sym + "," + exp + ",d,," + opt + ",e,f,g,h," + close + "\n";
}

class CommodityTest : public PricesTest {
protected:
    // file_type is left at its default; the default date 15-02-2024 is the day the 15FEB2024 lines
    // below carry.
    PriceImportInput in(const std::string& file, const std::string& date = "15-02-2024") {
        PriceImportInput i;
        i.trade_date = date;
        i.file = file;
        i.exchange = "MCXCO";
        return i;
    }
};

TEST_F(CommodityTest, McxImportsExpiringUnderlyingsAndNearestExpiry) {
    auto file = write("m.csv", mcx("15FEB2024", "FUTCOM", "GOLD", "15FEB2024", "", "62000") +
                                   mcx("15FEB2024", "FUTCOM", "GOLD", "05APR2024", "", "62500") +
                                   mcx("15FEB2024", "OPTFUT", "GOLD", "15FEB2024", "CE", "300") +
                                   mcx("15FEB2024", "COM", "SILVER", "15FEB2024", "", "1"));
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), in(file), p);
    // On failure, the text of the last prompt shown is streamed into the assertion message.
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_TRUE(p.saw("Closing Rates Imported Successfully"));
    // Four lines are written, but only three count as records.
    EXPECT_EQ(r.records, 3);
    // Both FUTCOM lines are stored with optiontype FF.
    EXPECT_EQ(count("FODAILYPRICE", "exchange = 'MCXCO' AND optiontype = 'FF'"), 2);
    // Of the GOLD futures expiring 15FEB2024 and 05APR2024, only the one expiring on the trade
    // date is flagged, and the next check proves no other row is.
    EXPECT_EQ(count("FODAILYPRICE", "nearexpflag = '1' AND contname = 'FUTCOMGOLD15FEB2024'"), 1);
    EXPECT_EQ(count("FODAILYPRICE", "nearexpflag = '1'"), 1);
    // The underlying price is the 62000 of the GOLD future expiring on the trade date, not the
    // April one's 62500; it reads back with four decimals.
    EXPECT_EQ(one("SELECT symbol || '/' || closprice || '/' || exchange FROM " + table("FOSYMBOLCLOSPRICE")),
              "GOLD/62000.0000/MCXCO");
}

TEST_F(CommodityTest, ResultsSayWhatHappened) {
    auto file = write("m.csv", mcx("15FEB2024", "FUTCOM", "GOLD", "05APR2024", "", "62500"));
    ScriptedPrompter p;
    ASSERT_EQ(ImportClosingPrices(session(), in(file), p).outcome, ImportOutcome::Imported);

    ScriptedPrompter no;
    // The scripted false declines the reimport question, so the single row of the first import
    // stays.
    no.answers = {false};
    EXPECT_EQ(ImportClosingPrices(session(), in(file), no).outcome, ImportOutcome::Declined);
    EXPECT_TRUE(no.saw("Rates Already Imported! Want to Reimport?"));
    EXPECT_EQ(count("FODAILYPRICE"), 1);

    ScriptedPrompter wrong;
    // The file's lines are dated 15FEB2024, so an import for 16-02-2024 is refused.
    EXPECT_EQ(ImportClosingPrices(session(), in(file, "16-02-2024"), wrong).outcome, ImportOutcome::Refused);
    EXPECT_TRUE(wrong.saw("File doesn't Belong to Given Date"));

    // A deletion needs no file. A second deletion finds nothing and must say NothingDeleted
    // without the success message.
    auto del = in("");
    del.delete_for_day = true;
    ScriptedPrompter d1, d2;
    EXPECT_EQ(ImportClosingPrices(session(), del, d1).outcome, ImportOutcome::Deleted);
    EXPECT_TRUE(d1.saw("Closing Price Successfully Deleted"));
    EXPECT_EQ(count("FODAILYPRICE"), 0);
    EXPECT_EQ(ImportClosingPrices(session(), del, d2).outcome, ImportOutcome::NothingDeleted);
    EXPECT_FALSE(d2.saw("Closing Price Successfully Deleted"));
}

TEST_F(CommodityTest, SaturdayCopiesTheContractsTheFileLacks) {
    // 17-02-2024 is a Saturday. GOLD and SILVER are priced on the Friday, but the file has only
    // GOLD, so SILVER's row is carried over and GOLD takes 101 from the file instead of 100: two
    // rows.
    price("2024-02-16", "FUTCOMGOLD05APR2024", "MCXCO", "100");
    price("2024-02-16", "FUTCOMSILVER05APR2024", "MCXCO", "70");
    auto file = write("m.csv", mcx("17FEB2024", "FUTCOM", "GOLD", "05APR2024", "", "101"));
    ScriptedPrompter p;
    ASSERT_EQ(ImportClosingPrices(session(), in(file, "17-02-2024"), p).outcome, ImportOutcome::Imported);
    EXPECT_EQ(count("FODAILYPRICE", "wdate = '2024-02-17'"), 2);
    EXPECT_EQ(count("FODAILYPRICE", "wdate = '2024-02-17' AND contname = 'FUTCOMGOLD05APR2024' AND closprice = 101"),
              1);
}

TEST_F(CommodityTest, IcexFindsContractsByTheirExchangeId) {
    con().exec("INSERT INTO " + table("CONTRACTS") + " (instrument_type, symbol, expirydate, contname, exchange, "
               "uniqueid) VALUES ('FUTCOM','DIAMOND','2024-02-15','FUTCOMDIAMOND15FEB2024','ICEX','EXCH1')");
    // The fourth field is matched against the contract's uniqueid regardless of case ('exch1'
    // finds 'EXCH1'). The header line and the OTHER line, which has no contract, leave one record.
    std::string line = "15022024,a,b,exch1,c,d,e,f,g,h,i,j,k,l,m,n,3500\n";
    auto file = write("i.csv", "header\n" + line + "15022024,a,b,OTHER,c,d,e,f,g,h,i,j,k,l,m,n,1\n");
    auto i = in(file);
    i.exchange = "ICEX";
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), i, p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_EQ(r.records, 1);
    EXPECT_EQ(one("SELECT symbol || '/' || exchange FROM " + table("FOSYMBOLCLOSPRICE")), "DIAMOND/ICEX");
}

TEST_F(PricesTest, UnknownFileTypeAndEmptyDeletionSaySo) {
    PriceImportInput i;
    i.trade_date = "28-03-2024";
    i.file_type = "BCX_MS File";
    ScriptedPrompter p;
    // An unrecognised file_type gives NoReader; deleting a day with nothing stored gives
    // NothingDeleted and no success message.
    EXPECT_EQ(ImportClosingPrices(session(), i, p).outcome, ImportOutcome::NoReader);
    i.delete_for_day = true;
    ScriptedPrompter d;
    EXPECT_EQ(ImportClosingPrices(session(), i, d).outcome, ImportOutcome::NothingDeleted);
    EXPECT_FALSE(d.saw("Closing Price Successfully Deleted"));
}

TEST_F(PricesTest, ExpiringUnderlyingsWithoutAPriceAreListedNotZero) {
    // ACC and NIFTY trades expire on 28-03-2024, but the cash file prices only ACC. The ZZZ BE
    // line adds no row, and NIFTY is named in the last message instead of being stored at 0.
    con().exec("INSERT INTO " + table("FOTRNMAST") + " (symbol, expirydate) VALUES ('ACC','2024-03-28'), "
               "('NIFTY','2024-03-28')");
    con().exec("INSERT INTO " + table("CONTRACTS") + " (symbol, contname) VALUES ('ACC','x'), ('NIFTY','y')");
    PriceImportInput i;
    i.trade_date = "28-03-2024";
    i.file_type = "MD File(Cash Mkt)";
    i.file = write("md.csv", "NORMAL,ACC,EQ,a,b,c,d,2100.5\nNORMAL,ZZZ,BE,a,b,c,d,1\n");
    ScriptedPrompter p;
    ASSERT_EQ(ImportClosingPrices(session(), i, p).outcome, ImportOutcome::Imported);
    EXPECT_EQ(count("FOSYMBOLCLOSPRICE"), 1);
    EXPECT_EQ(count("FOSYMBOLCLOSPRICE", "closprice = 0"), 0);
    EXPECT_NE(p.shown.back().text.find("underlyings of trades expiring today: NIFTY"), std::string::npos);
}

}  // namespace
}  // namespace tarvex::prices::test
