/*
 * Tests the lot-size screen and the closing-rate screens. Fixtures insert CONTRACTS rows, or
 * FOTRNMAST trades and FODAILYPRICE prices, around one reference date. The list calls take a date
 * and exchange request, and the save calls take the listed rows plus typed cells and return flags
 * for saved and V_Continue. Cases check which contracts or trades are listed, that bad input
 * writes nothing and never fills a zero, and that a rate update changes only the price.
 */
#include "masters/contracts/closing_rates.h"
#include "masters/contracts/lot_size.h"

#include "contracts/contracts_fixture.h"

namespace tarvex::contracts {
namespace {

using namespace std::chrono;
// Reference date; a contract expiring on this day counts as no longer live.
const db::Date kDay{year(2021), January, day(28)};

class LotSizeTest : public test::ContractsTest {
protected:
    void add(const std::string& name, const std::string& sym, const std::string& exp, const db::Param& lot,
             const db::Param& exch = "NFO") {
        // instrument_type is the first six characters of the contract name; a nullptr lot or
        // exchange is stored as NULL.
        con().exec("INSERT INTO " + table("CONTRACTS") +
                       " (instrument_type, symbol, expirydate, contname, lotsize, exchange) "
                       "VALUES (left($1, 6), $2, $3::date, $1, $4::numeric, $5)",
                   {name, sym, exp, lot, exch});
    }
    ScriptedPrompter prompter;
};

TEST_F(LotSizeTest, ListsLiveContractsOfTheExchangeAfterTheDate) {
    add("FUTSTKABC28JAN2021", "ABC", "2021-01-28", 0);
    add("FUTSTKABC25FEB2021", "ABC", "2021-02-25", nullptr, nullptr);
    add("FUTSTKBCD25FEB2021", "BCD", "2021-02-25", 100);
    add("FUTSTKAXE25FEB2021", "AXE", "2021-02-25", 0, "BFO");
    LotSizeRequest req{.tdate = kDay, .exchange = "NFO"};
    // Of the four, the one expiring on kDay and the BFO one drop out, and the NULL-exchange one
    // counts as NFO, which leaves 2.
    EXPECT_EQ(ListLotSizes(session(), req).size(), 2u);  // expiry on the date is not listed; null exchange is NFO
    req.blank_or_zero_only = true;
    // Only the NULL-lot ABC contract has a blank or zero lot, since BCD has 100.
    ASSERT_EQ(ListLotSizes(session(), req).size(), 1u);
    req.symbol_prefix = "B";
    // With the prefix "B" only BCD would match, and its lot of 100 is filtered out.
    EXPECT_TRUE(ListLotSizes(session(), req).empty());
    EXPECT_EQ(CountContractsWithoutLotSize(session(), {.tdate = kDay, .exchange = "NFO"}), 1);
}

TEST_F(LotSizeTest, ContinuesOnlyWhenEveryContractHasALotSizeAboveZero) {
    add("FUTSTKABC25FEB2021", "ABC", "2021-02-25", 0);
    add("FUTSTKBCD25FEB2021", "BCD", "2021-02-25", nullptr);
    LotSizeRequest req{.tdate = kDay, .exchange = "NFO", .blank_or_zero_only = true};
    auto listed = ListLotSizes(session(), req);
    ASSERT_EQ(listed.size(), 2u);

    // Nothing typed, or a cell that is no number above 0: refused, nothing written, no 0 filled in.
    for (const char* typed : {"", "x", "0", "-5"}) {
        auto out = SaveLotSizes(session(), req, listed, {{listed[0].row_id, "50 lots"}, {listed[1].row_id, typed}},
                                prompter);
        EXPECT_FALSE(out.saved) << typed;
        EXPECT_FALSE(out.V_Continue) << typed;
    }
    // One bad cell refuses the whole save: even the valid 50 is not written, and both contracts
    // still lack a lot.
    EXPECT_EQ(CountContractsWithoutLotSize(session(), req), 2);

    auto out = SaveLotSizes(session(), req, listed, {{listed[0].row_id, "50 lots"}, {listed[1].row_id, "75"}}, prompter);
    EXPECT_TRUE(out.saved);
    EXPECT_TRUE(out.V_Continue);
    EXPECT_EQ(out.written, 2);
    // contracts() lists name/exchange/lot; both lots are written together in one save.
    EXPECT_EQ(contracts(), (std::vector<std::string>{"FUTSTKABC25FEB2021/NFO/50", "FUTSTKBCD25FEB2021/NFO/75"}));
}

TEST_F(LotSizeTest, EmptyListSavesNothingAndContinues) {
    LotSizeRequest req{.tdate = kDay, .exchange = "NFO", .blank_or_zero_only = true};
    // With nothing listed, nothing is missing, so it reports success and lets posting continue.
    auto out = SaveLotSizes(session(), req, {}, {}, prompter);
    EXPECT_TRUE(out.V_Continue);
    EXPECT_TRUE(prompter.saw("LotSize Successfully Saved"));
}

class ClosingRateTest : public test::ContractsTest {
protected:
    void trade(const std::string& name, const std::string& sym, const db::Param& opt, const db::Param& strike,
               const std::string& exch = "NFO") {
        // Each trade expires on 2021-02-25 with quantity 1; instrument_type is the name's first
        // six characters.
        con().exec("INSERT INTO " + table("FOTRNMAST") +
                       " (trade_date, instrument_type, symbol, expirydate, securityname, optiontype, strikeprice, "
                       "exchange, trn_qty) VALUES ($1, left($2, 6), $3, '2021-02-25', $2, $4, $5::numeric, $6, 1)",
                   {kDay, name, sym, opt, strike, exch});
    }
    // Every inserted price is 10 on NFO for kDay; a nullptr option type is stored as NULL.
    void price(const std::string& name, const db::Param& opt, const db::Param& strike) {
        con().exec("INSERT INTO " + table("FODAILYPRICE") +
                       " (wdate, contname, optiontype, strikeprice, closprice, exchange) VALUES ($1, $2, $3, $4::numeric, 10, 'NFO')",
                   {kDay, name, opt, strike});
    }
    ScriptedPrompter prompter;
};

TEST_F(ClosingRateTest, ListsTradedContractsWithoutAPriceOfTheDate) {
    trade("FUTSTKABC25FEB2021", "ABC", "FX", 0);
    trade("FUTSTKXYZ25FEB2021", "XYZ", "CE", 0);
    trade("OPTSTKABC25FEB2021", "ABC", "CE", 100);
    trade("OPTSTKABC25FEB2021", "ABC", "PE", 100);
    trade("FUTSTKBSE25FEB2021", "BSE", "FX", 0, "BFO");
    price("FUTSTKABC25FEB2021", nullptr, 0);  // a future's price without option type counts as FX
    price("FUTSTKXYZ25FEB2021", nullptr, 0);
    price("OPTSTKABC25FEB2021", "CE", 100);
    // Left out: the priced ABC future (NULL option counts as FX), the priced CE option, and the
    // BFO trade. Listed: the ABC PE with no price, and XYZ because its CE trade does not match the
    // FX-like price.
    auto rows = ListContractsWithoutRates(session(), {.tdate = kDay, .exchange = "NFO"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].symbol + rows[0].optiontype, "ABCPE");
    EXPECT_EQ(rows[1].symbol + rows[1].optiontype, "XYZCE");
    // Only the XYZ row has a future instrument type, so one future lacks a rate.
    EXPECT_EQ(CountFuturesWithoutRates(session(), {.tdate = kDay, .exchange = "NFO"}), 1);
}

TEST_F(ClosingRateTest, ContinuesOnlyWhenEveryFutureGotARateAndNeverFillsZero) {
    trade("FUTSTKABC25FEB2021", "ABC", "FX", 0);
    trade("OPTSTKABC25FEB2021", "ABC", "CE", 100);
    ClosingRateRequest req{.tdate = kDay, .exchange = "NFO"};
    auto rows = ListContractsWithoutRates(session(), req);
    ASSERT_EQ(rows.size(), 2u);
    // Nothing typed: nothing inserted, the future is still missing.
    auto out = SaveMissingRates(session(), req, {{rows[0], ""}, {rows[1], ""}}, prompter);
    EXPECT_EQ(out.inserted, 0);
    EXPECT_FALSE(out.V_Continue);
    // A non-numeric cell refuses the save.
    out = SaveMissingRates(session(), req, {{rows[0], "abc"}}, prompter);
    EXPECT_FALSE(out.saved);
    // The future's rate typed, the option left blank: posting may go on.
    out = SaveMissingRates(session(), req, {{rows[0], "1501.35"}, {rows[1], ""}}, prompter);
    // Only futures must have a rate to continue; the option stays in remaining without stopping
    // the run.
    EXPECT_EQ(out.inserted, 1);
    EXPECT_TRUE(out.V_Continue);
    EXPECT_EQ(out.remaining.size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FODAILYPRICE") +
                    " WHERE contname = 'FUTSTKABC25FEB2021' AND closprice = 1501.35 AND exchange = 'NFO'"),
              1);
}

TEST_F(ClosingRateTest, RateEntryUpdateKeepsExchangeOptionTypeAndStrike) {
    con().exec("INSERT INTO " + table("FODAILYPRICE") +
                   " (wdate, contname, optiontype, strikeprice, closprice, expirydate, exchange) VALUES "
                   "($1, 'OPTSTKABC25FEB2021', 'CE', 100, 5, '2021-02-25', 'BFO'), "
                   "($1, 'OPTSTKABC25FEB2021', 'PE', 100, 6, '2021-02-25', 'BFO'), "
                   "($1, 'OPTSTKXYZ25FEB2021', 'PE', 50, 7, '2021-02-25', 'NFO')",
               {kDay});
    // The index and symbol prefix "AB" select both ABC rows, which are on BFO, while the NFO XYZ
    // row has a different symbol.
    RateEntryFilter f{.date = kDay, .index = "OPTSTK", .symbol = "AB"};
    auto rows = ShowClosingRates(session(), f, false, prompter);
    ASSERT_EQ(rows.size(), 2u);
    rows[0].closprice = "5.5";
    // Only closprice changed on rows[0], the CE row, so the update must keep its exchange, option
    // type and strike.
    ASSERT_TRUE(UpdateClosingRates(session(), f, rows, prompter));
    auto res = con().exec("SELECT optiontype, strikeprice::float8, closprice::float8, exchange FROM " +
                          table("FODAILYPRICE") + " WHERE contname LIKE 'OPTSTKABC%' ORDER BY optiontype");
    ASSERT_EQ(res.size(), 2);
    EXPECT_EQ(res[0][0].text() + res[0][3].text(), "CEBFO");
    EXPECT_DOUBLE_EQ(res[0][1].as<double>(), 100);
    EXPECT_DOUBLE_EQ(res[0][2].as<double>(), 5.5);
    EXPECT_EQ(res[1][0].text() + res[1][3].text(), "PEBFO");
    // The XYZ row is neither touched nor duplicated by the update.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FODAILYPRICE") + " WHERE contname LIKE 'OPTSTKXYZ%'"), 1);
    // Without an index nothing is shown and the user is told the index is missing.
    EXPECT_TRUE(ShowClosingRates(session(), {.date = kDay}, false, prompter).empty());
    EXPECT_TRUE(prompter.saw("Index is Missing!"));
}

}  // namespace
}  // namespace tarvex::contracts
