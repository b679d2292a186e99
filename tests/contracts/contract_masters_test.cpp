/*
 * Tests the save, show and delete functions behind the contract code, symbol, instrument and scrip
 * masters. They are called directly on tables the fixture empties, and one ScriptedPrompter
 * gathers their messages. Each test checks the returned values and the rows left behind.
 */
#include "masters/contracts/contract_masters.h"

#include "contracts/contracts_fixture.h"

namespace tarvex::contracts {
namespace {

class ContractMastersTest : public test::ContractsTest {
protected:
    ScriptedPrompter prompter;
};

TEST_F(ContractMastersTest, ContractCodesGoToEveryExchangeAndDeleteTakesTheWholeExpiry) {
    con().exec("INSERT INTO " + table("CONTRACTS") + " (instrument_type, symbol, expirydate, contname, exchange) VALUES "
               "('FUTIDX', 'ABC', '2021-01-28', 'FUTIDXABC28JAN2021', 'NFO'), "
               "('FUTIDX', 'ABC', '2021-01-28', 'FUTIDXABC28JAN2021', 'BFO'), "
               "('OPTIDX', 'ABC', '2021-01-28', 'OPTIDXABC28JAN2021', 'NFO'), "
               "('FUTIDX', 'ABC', '2021-02-25', 'FUTIDXABC25FEB2021', 'NFO')");
    // An unknown symbol gives no codes.
    EXPECT_FALSE(GetContractCodes(session(), "FUTIDX", "XYZ", "28-01-2021"));
    // The codes go to both FUTIDX rows of ABC for that expiry, NFO and BFO. The OPTIDX row and the
    // February row are not touched.
    EXPECT_EQ(SaveContractCodes(session(), {"FUTIDX", "ABC", "28-01-2021", "B1", "R1"}, prompter), 2);
    auto codes = GetContractCodes(session(), "FUTIDX", "ABC", "28-01-2021");
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->bcode, "B1");
    EXPECT_EQ(codes->rcode, "R1");
    EXPECT_EQ(SaveContractCodes(session(), {"FUTSTK", "ABC", "28-01-2021", "B2", "R2"}, prompter), 0);
    EXPECT_EQ(prompter.texts(MsgKind::Message).size(), 2u);  // success also when nothing matched
    // Unlike ContractName, the spec name keeps the date as digits. FUTIDX plus the trimmed ABC
    // plus 28012021 gives FUTIDXABC28012021.
    EXPECT_EQ(ContractSpecName("FUTIDX", " ABC ", "28-01-2021"), "FUTIDXABC28012021");

    // Without an expiry, nothing is deleted.
    EXPECT_EQ(DeleteSymbolExpiry(session(), "ABC", ""), 0);
    // Every row of ABC on that expiry goes, whatever its instrument type or exchange.
    EXPECT_EQ(DeleteSymbolExpiry(session(), "ABC", "28-01-2021"), 3);
    EXPECT_EQ(contracts(), (std::vector<std::string>{"FUTIDXABC25FEB2021/NFO/-"}));
}

TEST_F(ContractMastersTest, SymbolMasterAddsThenUpdatesWithTheBoxRules) {
    // An empty first field is reported as a missing index.
    EXPECT_FALSE(SaveSymbol(session(), {"", "ABC", "", ""}, prompter));
    EXPECT_TRUE(prompter.saw("Index is Missing!"));
    EXPECT_FALSE(SaveSymbol(session(), {"FUTSTK", "", "", ""}, prompter));
    EXPECT_TRUE(prompter.saw("Symbol is Missing!"));
    EXPECT_FALSE(SymbolData(session(), "FUTSTK", "ABC"));

    // The first save with both boxes empty stores no lot and no MTM percent.
    ASSERT_TRUE(SaveSymbol(session(), {"FUTSTK", "ABC", "", ""}, prompter));
    auto d = SymbolData(session(), "FUTSTK", "ABC");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lotsize, "");
    EXPECT_EQ(d->mtmvalper, "");
    // Saved again with both boxes empty: no lot size, MTM % 0.
    ASSERT_TRUE(SaveSymbol(session(), {"FUTSTK", "ABC", "", ""}, prompter));
    EXPECT_EQ(SymbolData(session(), "FUTSTK", "ABC")->mtmvalper, "0.00");
    // The MTM box is read by its leading number, so 12.5x is stored as 12.50. The lot box gets no
    // such leniency below.
    ASSERT_TRUE(SaveSymbol(session(), {"FUTSTK", "ABC", "500", "12.5x"}, prompter));
    EXPECT_EQ(SymbolData(session(), "FUTSTK", "ABC")->lotsize, "500");
    EXPECT_EQ(SymbolData(session(), "FUTSTK", "ABC")->mtmvalper, "12.50");
    // Repeated saves update the one row instead of adding new ones.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOINSTRUMENTS")), 1);
    // A lot that is no number is refused, the row unchanged.
    EXPECT_FALSE(SaveSymbol(session(), {"FUTSTK", "ABC", "5x", ""}, prompter));
    EXPECT_EQ(SymbolData(session(), "FUTSTK", "ABC")->lotsize, "500");
    EXPECT_TRUE(prompter.saw("symbol Details Successfully Added/Updated"));
}

TEST_F(ContractMastersTest, InstrumentMasterSavesTrimmedValuesUpToAThousand) {
    struct Case {
        std::string type, lot, message;
    };
    for (const auto& c : std::vector<Case>{{"  ", "5", "Instrument Type is Mandatory."},
                                           {"FUTIVX", " ", "Lot Size is Mandatory."},
                                           {"FUTIVX", "1001", "Lot Size must be a whole number up to 1000."},
                                           {"FUTIVX", "1a", "Lot Size must be a whole number up to 1000."}}) {
        // Each case gets a fresh prompter, so saw sees only that case's message.
        ScriptedPrompter p;
        EXPECT_FALSE(SaveInstrument(session(), c.type, c.lot, p)) << c.lot;
        EXPECT_TRUE(p.saw(c.message)) << c.lot;
    }
    // Surrounding spaces are trimmed from both the type and the lot before saving.
    ASSERT_TRUE(SaveInstrument(session(), " FUTIVX ", " 200 ", prompter));
    // Saving the same type again updates the lot, and the upper bound 1000 is accepted.
    ASSERT_TRUE(SaveInstrument(session(), "FUTIVX", "1000", prompter));
    EXPECT_EQ(InstrumentLotSize(session(), "FUTIVX"), "1000");
    EXPECT_FALSE(InstrumentLotSize(session(), " FUTIVX"));  // looked up as typed
    // Both saves wrote the same trimmed type, so only one row exists.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("INSTRUMENTS")), 1);
    EXPECT_EQ(InstrumentTypes(session()), (std::vector<std::string>{"FUTIVX"}));
}

TEST_F(ContractMastersTest, ScripMasterSavesShowsAndDeletes) {
    EXPECT_FALSE(SaveScrip(session(), {.code = "S1"}, prompter));  // no symbol: nothing, silently
    EXPECT_TRUE(prompter.shown.empty());
    // An empty variance box is stored so that it reads back as 0.00, and the unset name reads as
    // empty.
    ASSERT_TRUE(SaveScrip(session(), {.code = "S1", .symbol = "ABC", .series = "EQ", .variance = ""}, prompter));
    auto sc = ShowScrip(session(), "S1");
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->name, "");
    EXPECT_EQ(sc->variance, "0.00");
    // A full save with every field given replaces the name, series and variance of the same code.
    ASSERT_TRUE(SaveScrip(session(), {"S1", "Abc Ltd", "ABC", "BE", "INE000", "12.345"}, prompter));
    sc = ShowScrip(session(), "S1");
    EXPECT_EQ(sc->name, "Abc Ltd");
    EXPECT_EQ(sc->series, "BE");
    EXPECT_EQ(sc->variance, "12.35");  // the column keeps two decimals
    // A NULL variance also reads back as 0.00.
    con().exec("UPDATE " + table("SHAREMST") + " SET variance = NULL");
    EXPECT_EQ(ShowScrip(session(), "S1")->variance, "0.00");
    EXPECT_EQ(count("SELECT count(*) FROM " + table("SHAREMST")), 1);
    EXPECT_TRUE(DeleteScrip(session(), "S1", prompter));
    // Deleting a code that does not exist still returns true and shows the success message.
    EXPECT_TRUE(DeleteScrip(session(), "NONE", prompter));
    EXPECT_EQ(prompter.texts(MsgKind::Message).back(), "Scrip Successfully Deleted");
    EXPECT_FALSE(ShowScrip(session(), "S1"));
}

}  // namespace
}  // namespace tarvex::contracts
