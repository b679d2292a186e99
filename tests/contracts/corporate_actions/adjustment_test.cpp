/*
 * Tests corporate-action adjustments, symbol changes and expiry changes against the trade master.
 * trade inserts client positions and price inserts closing prices. generated lists every row a run
 * wrote, recognised by a set ca_run_id, as date, client, name, quantity, price, strike and
 * buy/sell. base is an NFO input for ABC, effective 10-01-2021 with ex-date 11-01-2021, that
 * halves prices and doubles quantities.
 */
#include "masters/contracts/corporate_actions/adjustment.h"
#include "masters/contracts/corporate_actions/expiry_change.h"

#include "contracts/contracts_fixture.h"

namespace tarvex::contracts {
namespace {

using namespace std::chrono;

class CorporateActionTest : public test::ContractsTest {
protected:
    // A trade of a client: name, date, quantity, status, strike, option type.
    void trade(const std::string& name, const std::string& date, double qty, const db::Param& status = "NT",
               const db::Param& strike = 0, const db::Param& opt = nullptr, const std::string& client = "C1") {
        // The name is split inside the insert. The first six characters are the type, the last
        // nine parse as the DDMONYYYY expiry, and the symbol lies between them. For example,
        // FUTSTKABC28JAN2021 has 18 characters, so the symbol is substr(7, 3) = ABC.
        con().exec("INSERT INTO " + table("FOTRNMAST") +
                       " (trade_date, instrument_type, symbol, expirydate, securityname, strikeprice, optiontype, "
                       "trn_qty, tradestatus, clientcode, exchange, booktype) "
                       "VALUES ($1::date, left($2, 6), substr($2, 7, length($2) - 15), "
                       "to_date(right($2, 9), 'DDMONYYYY'), $2, $3::numeric, $4, $5::numeric, $6, $7, 'NFO', 'NT')",
                   {date, name, strike, opt, qty, status, client});
    }
    void price(const std::string& name, const std::string& date, double p, const db::Param& opt = nullptr,
               const db::Param& strike = 0) {
        // Prices are written for the NFO exchange, matching the trades.
        con().exec("INSERT INTO " + table("FODAILYPRICE") +
                       " (wdate, contname, closprice, optiontype, strikeprice, exchange) "
                       "VALUES ($1::date, $2, $3::numeric, $4, $5::numeric, 'NFO')",
                   {date, name, p, opt, strike});
    }
    // "date client qty price strike buysell" of every generated row.
    std::vector<std::string> generated() {
        std::vector<std::string> out;
        // Only rows with a run id are read. A NULL price or strike shows as "-", and the order by
        // date, name, option type and quantity fixes the line order.
        for (auto r : con().exec("SELECT to_char(trade_date, 'DD'), clientcode, securityname, trn_qty::float8, "
                                 "COALESCE(tradeprice::float8::text, '-'), COALESCE(strikeprice::float8::text, '-'), "
                                 "buysellind FROM " + table("FOTRNMAST") +
                                 " WHERE ca_run_id IS NOT NULL ORDER BY trade_date, securityname, optiontype, trn_qty"))
            out.push_back(fmt::format("{} {} {} {} {} {} {}", r[0].text(), r[1].text(), r[2].text(),
                                      r[3].as<double>(), r[4].text(), r[5].text(), r[6].text()));
        return out;
    }
    // Prices are divided by 2 and quantities multiplied by 2, on the 10th and 11th of January
    // 2021.
    AdjustmentInput base() {
        return {.exchange = "NFO", .effective_date = "10-01-2021", .ex_date = "11-01-2021", .price_factor = "2",
                .price_op = "Divide", .qty_factor = "2", .qty_op = "Multiply", .symbol = "ABC"};
    }
    ScriptedPrompter prompter;
};

TEST_F(CorporateActionTest, FactorAdjustmentClosesAndReopensLongAndShortPositions) {
    trade("FUTSTKABC28JAN2021", "2021-01-05", 300);
    trade("FUTSTKABC28JAN2021", "2021-01-05", -100, "NT", 0, nullptr, "C2");
    trade("FUTSTKABC28JAN2021", "2021-01-05", 50, "BF");        // brought forward rows never count
    trade("FUTSTKABC10JAN2021", "2021-01-05", 10);              // expires on the effective date: not closed
    trade("OPTSTKABC28JAN2021", "2021-01-05", -75, "NT", 1000, "CE");
    price("FUTSTKABC28JAN2021", "2021-01-10", 1501.35);
    auto r = AdjustContracts(session(), base(), prompter);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.closing_rows, 3);
    EXPECT_EQ(r.reopening_rows, 3);
    // On the 10th, each open position is closed at the closing price: C1 sells 300 (2), C2 buys
    // 100 (1), and the option has no price row, so its price is 0. On the 11th, positions reopen
    // at 1501.35 / 2 = 750.675 with doubled quantities, 600 and -200. The option's strike becomes
    // 1000 / 2 = 500, and its quantity becomes -150.
    EXPECT_EQ(generated(), (std::vector<std::string>{
                               "10 C1 FUTSTKABC28JAN2021 -300 1501.35 0 2",
                               "10 C2 FUTSTKABC28JAN2021 100 1501.35 0 1",
                               "10 C1 OPTSTKABC28JAN2021 75 0 1000 1",
                               "11 C2 FUTSTKABC28JAN2021 -200 750.675 0 2",
                               "11 C1 FUTSTKABC28JAN2021 600 750.675 0 1",
                               "11 C1 OPTSTKABC28JAN2021 -150 0 500 2",
                           }));
    EXPECT_TRUE(prompter.saw("Contract Adjustment Completed Successfully"));
}

TEST_F(CorporateActionTest, ReRunReplacesOnlyItsOwnRowsAndCancelRemovesThem) {
    trade("FUTSTKABC28JAN2021", "2021-01-05", 300);
    // Bill posting's own closing row of the effective date stays untouched.
    con().exec("INSERT INTO " + table("FOTRNMAST") +
               " (trade_date, symbol, securityname, tradestatus, booktype, exchange, trn_qty, clientcode) "
               "VALUES ('2021-01-10', 'ABC', 'FUTSTKABC28JAN2021', 'CL', 'RL', 'NFO', 0, 'C9')");
    price("FUTSTKABC28JAN2021", "2021-01-10", 100);
    AdjustContracts(session(), base(), prompter);
    auto first = generated();
    // The re-run first deletes the previous run's two rows, then writes the same lines again.
    auto again = AdjustContracts(session(), base(), prompter);
    EXPECT_EQ(again.deleted, 2);
    EXPECT_EQ(generated(), first);
    auto cancel = base();
    cancel.cancel = true;
    auto c = AdjustContracts(session(), cancel, prompter);
    EXPECT_TRUE(c.done);
    EXPECT_TRUE(generated().empty());
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST") + " WHERE clientcode = 'C9'"), 1);
    // Only the original trade and the bill-posting row remain.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST")), 2);
    EXPECT_TRUE(prompter.saw("Contract Adjustment Successfully Cancelled!"));
}

TEST_F(CorporateActionTest, QuantityDivideUsesLotSizesAndStrikesRoundToFivePaise) {
    trade("OPTSTKABC28JAN2021", "2021-01-05", 250, "NT", 1234.56, "CE");
    trade("OPTSTKABC28JAN2021", "2021-01-05", -250, "NT", 1000, "PE");
    auto in = base();
    in.price_op = "Multiply";
    in.price_factor = "0.5";
    in.qty_op = "Divide";
    in.old_lot = "100";
    // The new lot 50 applies to contracts expiring on 28-01-2021. The old lot of 100 turns 250
    // units into 2.5 lots.
    in.new_lots[0] = {"50", "28-01-2021"};
    AdjustContracts(session(), in, prompter);
    // The reopening rows are the two dated 11-01-2021. CE sorts before PE.
    auto res = con().exec("SELECT optiontype, trn_qty::float8, strikeprice::float8, fo_unit::float8 FROM " +
                          table("FOTRNMAST") + " WHERE trade_date = '2021-01-11' ORDER BY optiontype");
    ASSERT_EQ(res.size(), 2);
    EXPECT_DOUBLE_EQ(res[0][1].as<double>(), 150);    // ceil(2.5) lots of 50
    EXPECT_DOUBLE_EQ(res[0][2].as<double>(), 617.30); // 617.28 to the nearest 0.05
    // fo_unit keeps the count of new lots, the 3 that ceil(2.5) gives.
    EXPECT_DOUBLE_EQ(res[0][3].as<double>(), 3);
    EXPECT_DOUBLE_EQ(res[1][1].as<double>(), -100);   // ceil(-2.5) = -2
    EXPECT_DOUBLE_EQ(res[1][2].as<double>(), 500);
}

TEST_F(CorporateActionTest, FailedRunRollsBackWhole) {
    trade("FUTSTKABC28JAN2021", "2021-01-05", 300);
    price("FUTSTKABC28JAN2021", "2021-01-10", 100);
    AdjustContracts(session(), base(), prompter);
    auto before = generated();
    auto in = base();
    in.price_factor = "0";  // division by zero in the reopening rows
    // The error is raised in the database and escapes to the caller.
    EXPECT_THROW(AdjustContracts(session(), in, prompter), db::Error);
    // The earlier run's rows are still there, so the delete of old rows is rolled back together
    // with the failing inserts.
    EXPECT_EQ(generated(), before);
}

TEST_F(CorporateActionTest, SymbolChangeReopensUnderTheNewSymbol) {
    trade("FUTSTKABC28JAN2021", "2021-01-05", 500);
    price("FUTSTKABC28JAN2021", "2021-01-10", 99.5);
    SymbolChangeInput in{.effective_date = "10-01-2021", .old_symbol = "ABC", .ex_date = "11-01-2021",
                         .new_symbol = "XYZ"};
    auto r = ChangeSymbol(session(), in, prompter);
    ASSERT_TRUE(r.done);
    // The position is closed under the old name at 99.5 and reopened under XYZ at the same price.
    EXPECT_EQ(generated(), (std::vector<std::string>{"10 C1 FUTSTKABC28JAN2021 -500 99.5 0 2",
                                                     "11 C1 FUTSTKXYZ28JAN2021 500 99.5 0 1"}));
    in.qty_factor = "2";
    ChangeSymbol(session(), in, prompter);
    // With qty_factor 2, the reopened quantity falls from 500 to 250 and the price stays at 99.5.
    EXPECT_EQ(generated().back(), "11 C1 FUTSTKXYZ28JAN2021 250 99.5 0 1");
    in.cancel = true;
    ChangeSymbol(session(), in, prompter);
    EXPECT_TRUE(generated().empty());
    in.ex_date = "12-01-2021";
    in.effective_date = "12-01-2021";
    // There is no closing price on 12-01-2021, so the change is refused and shows a message.
    EXPECT_FALSE(ChangeSymbol(session(), in, prompter).done);
    EXPECT_TRUE(prompter.saw("Closing Rates are Missing!"));
}

class ExpiryChangeTest : public CorporateActionTest {};

TEST_F(ExpiryChangeTest, MovesTheExpiryThroughEveryTable) {
    con().exec("INSERT INTO " + table("CONTRACTS") + " (instrument_type, symbol, expirydate, contname, exchange) VALUES "
               "('FUTSTK', 'ABC', '2021-01-28', 'FUTSTKABC28JAN2021', NULL), "
               "('FUTSTK', 'XYZ', '2021-01-28', 'FUTSTKXYZ28JAN2021', 'NFO'), "
               "('FUTSTK', 'ABC', '2021-01-28', 'FUTSTKABC28JAN2021', 'BFO')");
    trade("FUTSTKABC28JAN2021", "2021-01-05", 10);
    price("FUTSTKABC28JAN2021", "2021-01-05", 10);
    con().exec("UPDATE " + table("FODAILYPRICE") + " SET expirydate = '2021-01-28'");
    con().exec("INSERT INTO " + table("FOSYMBOLCLOSPRICE") + " (wdate, symbol, exchange) VALUES "
               "('2021-01-28', 'ABC', 'N'), ('2021-01-28', 'ABC', 'NFO')");
    con().exec("INSERT INTO " + table("REPCAT$_PARAM_FILE") + " (expdate, symbol) VALUES ('2021-01-28', 'ABC')");
    ASSERT_TRUE(ChangeExpiryDate(session(), {.old_expiry = "28-01-2021", .new_expiry = "27-01-2021", .symbol = "ABC"},
                                 prompter));
    // Only the ABC contract with no exchange takes the new expiry and name. The BFO row and XYZ
    // keep 28JAN.
    EXPECT_EQ(contracts(), (std::vector<std::string>{"FUTSTKABC27JAN2021/-/-", "FUTSTKABC28JAN2021/BFO/-",
                                                     "FUTSTKXYZ28JAN2021/NFO/-"}));
    // The trade gets both the new name and the new expiry date.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST") +
                    " WHERE securityname = 'FUTSTKABC27JAN2021' AND expirydate = '2021-01-27'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FODAILYPRICE") + " WHERE contname = 'FUTSTKABC27JAN2021'"), 1);
    // Of the two ABC close-price rows on the old date, exactly one moves.
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOSYMBOLCLOSPRICE") + " WHERE wdate = '2021-01-27'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM " + table("REPCAT$_PARAM_FILE") + " WHERE expdate = '2021-01-27'"), 1);
}

TEST_F(ExpiryChangeTest, AChangeThatFailsHalfWayLeavesEverythingOnTheOldExpiry) {
    con().exec("INSERT INTO " + table("CONTRACTS") + " (instrument_type, symbol, expirydate, contname, exchange) VALUES "
               "('FUTSTK', 'ABC', '2021-01-28', 'FUTSTKABC28JAN2021', 'NFO')");
    trade("FUTSTKABC28JAN2021", "2021-01-05", 10);
    // The trade master cannot take the new name: the change fails at its second step.
    con().exec("ALTER TABLE " + table("FOTRNMAST") + " ADD CONSTRAINT no_jan27 CHECK (expirydate <> '2021-01-27')");
    // The error escapes, and the contracts step that already ran is rolled back with it.
    EXPECT_THROW(ChangeExpiryDate(session(), {.old_expiry = "28-01-2021", .new_expiry = "27-01-2021"}, prompter),
                 db::Error);
    // Removed so the table has its usual definition again.
    con().exec("ALTER TABLE " + table("FOTRNMAST") + " DROP CONSTRAINT no_jan27");
    EXPECT_EQ(contracts(), (std::vector<std::string>{"FUTSTKABC28JAN2021/NFO/-"}));
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST") + " WHERE expirydate = '2021-01-28'"), 1);
}

TEST_F(ExpiryChangeTest, RefusedWhenPostedOrNotConfirmed) {
    trade("FUTSTKABC28JAN2021", "2021-01-27", 10, "CL");
    // A closed trade for this expiry blocks the change.
    EXPECT_FALSE(ChangeExpiryDate(session(), {.old_expiry = "28-01-2021", .new_expiry = "27-01-2021"}, prompter));
    EXPECT_TRUE(prompter.saw("Trades already Posted for this Expiry!"));
    // A scripted no answers the confirmation, and the trade stays on the old expiry.
    prompter.answers = {false};
    EXPECT_FALSE(ChangeExpiryDate(session(), {.old_expiry = "28-01-2021", .new_expiry = "29-01-2021"}, prompter));
    EXPECT_EQ(count("SELECT count(*) FROM " + table("FOTRNMAST") + " WHERE expirydate = '2021-01-28'"), 1);
    // An empty current expiry is refused with a message.
    EXPECT_FALSE(ChangeExpiryDate(session(), {.old_expiry = "", .new_expiry = "29-01-2021"}, prompter));
    EXPECT_TRUE(prompter.saw("Current Expiry Date is Missing!"));
}

}  // namespace
}  // namespace tarvex::contracts
