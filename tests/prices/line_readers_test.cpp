/*
 * Checks the MS layout read for MFO CSV files. It skips the header line and asks before replacing
 * a priced day. It stores FUTCUR as FX and OPTCUR with its option type, and refuses another date.
 */
#include "prices_fixture.h"

namespace tarvex::prices::test {
namespace {

class LineReadersTest : public PricesTest {};

TEST_F(LineReadersTest, McxSxMsFileReplacesTheDaysPricesFromItsSecondLineOn) {
    // This day is already priced, so the reimport question is shown. The prompter's empty script
    // lets the import go on, and the old row is replaced.
    price("2024-03-28", "FUTCUROLD28MAR2024", "MFO");
    // date, x, instrument, symbol, expiry, strike, type, x x x x x, close (13)
    auto file = write("MS_FO_28032024.csv",
                      "Date,Seg,Instr,Sym,Exp,Strike,Type,a,b,c,d,e,Close\n"
                      "28/03/2024,x,FUTCUR,USDINR,26-APR-2024,,,a,b,c,d,e,83.25\n"
                      "28/03/2024,x,OPTCUR,USDINR,26-APR-2024,83.5,CE,a,b,c,d,e,0.12\n"
                      "28/03/2024,x,INDEX,USDINR,26-APR-2024,,,a,b,c,d,e,1\n");
    PriceImportInput in;
    in.trade_date = "28-03-2024";
    in.file = file;
    in.exchange = "MFO";
    in.file_type = "CSV File";
    in.expiry_rate_mfo = true;  // not consulted by the MS layout
    ScriptedPrompter p;
    auto r = ImportClosingPrices(session(), in, p);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported) << (p.shown.empty() ? "" : p.shown.back().text);
    EXPECT_TRUE(p.saw("Closing Rates Already imported for this date! Want to ReImport?"));
    // The INDEX line gives no row.
    EXPECT_EQ(one("SELECT string_agg(contname || '/' || optiontype || '/' || closprice::numeric(18,4), ',' ORDER BY contname) FROM " +
                  table("FODAILYPRICE")),
              "FUTCURUSDINR26APR2024/FX/83.2500,OPTCURUSDINR26APR2024/CE/0.1200");
    in.trade_date = "29-03-2024";
    // Lines dated 28/03/2024 don't belong to 29-03-2024; the message keeps its spelling and
    // trailing space.
    EXPECT_EQ(ImportClosingPrices(session(), in, p).outcome, ImportOutcome::Refused);
    EXPECT_TRUE(p.saw("File Dosn't Belongs To Given Date "));
}

}  // namespace
}  // namespace tarvex::prices::test
