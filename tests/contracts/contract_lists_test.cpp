/*
 * Tests the contract pick lists (conthelp, conthelpCN, symbolhelp and inshelp) against five seeded
 * contracts. fill builds a PickList for a window, fills it with a search text and named inputs,
 * then chooses each row in turn and collects one named result value. Each check therefore reads
 * one column of a list in list order.
 */
#include "common/picklists/configurations.h"

#include "contracts/contracts_fixture.h"

namespace tarvex::picklists {
namespace {

class ContractListsTest : public contracts::test::ContractsTest {
protected:
    // The NIFTY future has a NULL exchange but still shows in NFO lists. NIFCO expired in 2020,
    // and SENSEX is on BFO.
    void SetUp() override {
        ContractsTest::SetUp();
        con().exec("INSERT INTO " + table("CONTRACTS") +
                   " (instrument_type, symbol, expirydate, contname, exchange, lotsize) VALUES "
                   "('FUTIDX', 'NIFTY', '2021-02-25', 'FUTIDXNIFTY25FEB2021', NULL, 75), "
                   "('OPTIDX', 'NIFTY', '2021-01-28', 'OPTIDXNIFTY28JAN2021', 'NFO', 75), "
                   "('FUTSTK', 'ABC', '2021-01-28', 'FUTSTKABC28JAN2021', 'NFO', 100), "
                   "('FUTSTK', 'NIFCO', '2020-12-31', 'FUTSTKNIFCO31DEC2020', 'NFO', 10), "
                   "('FUTIDX', 'SENSEX', '2021-01-28', 'FUTIDXSENSEX28JAN2021', 'BFO', 10)");
    }
    std::vector<std::string> fill(std::string_view window, std::string search, const std::string& result,
                                  Inputs inputs = {}) {
        PickList pl(session(), pick_list(window));
        const auto& rows = pl.fill({.search = std::move(search), .inputs = std::move(inputs)});
        std::vector<std::string> out;
        // Each row index is chosen in turn, and only the asked-for result is taken from its
        // values.
        for (int i = 0; i < int(rows.rows.size()); ++i) out.push_back(pl.choose(i).value()[result]);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(ContractListsTest, ContractHelpListsLiveContractsOfTheExchangeByExpiry) {
    // The list is ordered by expiry. NIFCO is left out because it expired before v_expdate, SENSEX
    // because it is on BFO, and the NULL-exchange future is listed under NFO.
    EXPECT_EQ(fill("conthelp", "", "v_cont", {{"Exchange", "NFO"}, {"v_expdate", "01-01-2021"}}),
              (Names{"FUTSTKABC28JAN2021", "OPTIDXNIFTY28JAN2021", "FUTIDXNIFTY25FEB2021"}));
    // Typed text matches after the instrument type, of every type.
    EXPECT_EQ(fill("conthelp", "NIF", "v_cont", {{"Exchange", "NFO"}}),
              (Names{"FUTSTKNIFCO31DEC2020", "OPTIDXNIFTY28JAN2021", "FUTIDXNIFTY25FEB2021"}));
    // V_INS_TYPE keeps only the FUTIDX rows that match the NIF search.
    EXPECT_EQ(fill("conthelp", "NIF", "v_cont", {{"Exchange", "NFO"}, {"V_INS_TYPE", "FUTIDX"}}),
              (Names{"FUTIDXNIFTY25FEB2021"}));
    EXPECT_EQ(fill("conthelp", "", "v_exch", {{"Exchange", "BFO"}}), (Names{"BFO"}));
    // v_expdate1 limits the list to contracts that expire on 25-02-2021.
    EXPECT_EQ(fill("conthelp", "", "V_Symbol", {{"Exchange", "NFO"}, {"v_expdate1", "25-02-2021"}}),
              (Names{"NIFTY"}));
    PickList pl(session(), pick_list("conthelp"));
    // The first control's item list holds only NFO, even though a BFO contract exists.
    EXPECT_EQ(pl.items(pick_list("conthelp").controls.at(0)), (Names{"NFO"}));
}

TEST_F(ContractListsTest, ClosingPriceModeListsTheSeriesOfTheDate) {
    con().exec("INSERT INTO " + table("FODAILYPRICE") +
               " (wdate, contname, optiontype, strikeprice, closprice, expirydate, exchange) VALUES "
               "('2021-01-10', 'OPTIDXNIFTY28JAN2021', 'CE', 14000, 50, '2021-01-28', 'NFO'), "
               "('2021-01-10', 'FUTIDXNIFTY28JAN2021', NULL, NULL, 14010, '2021-01-28', NULL), "
               "('2021-01-11', 'FUTIDXNIFTY28JAN2021', NULL, NULL, 14020, '2021-01-28', 'NFO')");
    // Only the FODAILYPRICE rows of CN_Date are listed. Without it nothing is listed, and the
    // 11th's row never appears.
    EXPECT_TRUE(fill("conthelpCN", "", "v_cont", {{"Exchange", "NFO"}}).empty());  // no date, no rows
    Inputs in{{"Exchange", "NFO"}, {"CN_Date", "10-01-2021"}};
    // The future comes first with its null strike read as 0, and its null exchange still counts as
    // NFO.
    EXPECT_EQ(fill("conthelpCN", "", "v_stkprice", in), (Names{"0", "14000"}));
    EXPECT_EQ(fill("conthelpCN", "", "V_Symbol", in), (Names{"NIFTY", "NIFTY"}));
    // The future's null option type reads as an empty string.
    EXPECT_EQ(fill("conthelpCN", "", "v_opttype", in), (Names{"", "CE"}));
    in["V_INS_TYPE"] = "OPT";
    // With OPT, only the OPTIDX series of the date is left.
    EXPECT_EQ(fill("conthelpCN", "", "v_cont", in), (Names{"OPTIDXNIFTY28JAN2021"}));
}

TEST_F(ContractListsTest, SymbolHelpAndInstrumentHelp) {
    con().exec("INSERT INTO " + table("FOINSTRUMENTS") + " (instrument_type, instrument) VALUES "
               "('FUTSTK', 'ABC'), ('FUTSTK', 'ABC'), ('OPTSTK', 'ABD'), ('FUTSTK', NULL)");
    // The duplicate ABC rows appear once, and the row with a NULL instrument is not listed.
    EXPECT_EQ(fill("symbolhelp", "", "V_Symbol"), (Names{"ABC", "ABD"}));
    // A search text that contains a quote still runs and returns one FUTSTK row.
    EXPECT_EQ(fill("symbolhelp", "A'B", "v_instype", {{"v_instype", "FUTSTK"}}), (Names{"FUTSTK"}));
    // ABD is an OPTSTK symbol, so the FUTSTK filter leaves nothing.
    EXPECT_TRUE(fill("symbolhelp", "ABD", "V_Symbol", {{"v_instype", "FUTSTK"}}).empty());

    // An empty contract type lists nothing.
    EXPECT_TRUE(fill("inshelp", "", "V_Symbol", {{"conttype", ""}}).empty());
    // The FUTIDX expiries come from CONTRACTS, including SENSEX's on BFO, so this list does not
    // filter by exchange.
    EXPECT_EQ(fill("inshelp", "", "v_expdate", {{"conttype", "FUTIDX"}}), (Names{"25-02-2021", "28-01-2021"}));
    EXPECT_EQ(fill("inshelp", "SEN", "V_Symbol", {{"conttype", "FUTIDX"}}), (Names{"SENSEX"}));
}

}  // namespace
}  // namespace tarvex::picklists
