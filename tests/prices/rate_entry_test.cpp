/*
 * Tests manual rate entry. ShowDailyRates lists a day's contract rates for an index, exchange and
 * symbol prefix, and UpdateDailyRates writes the edited grid back. ShowExpiryPrices and
 * UpdateExpiryPrices do the same for underlying prices on an expiry day. An update needs a grid
 * shown with the same selection and rejects the whole grid on any row that doesn't fit. With the
 * removal flag set, Show asks before deleting the selection's stored rates, and
 * NoTransactionPrompter checks that no transaction is open while it asks.
 */
#include "masters/prices/rate_entry.h"

#include "common/db/primitives.h"

#include "prices_fixture.h"

namespace tarvex::prices::test {
namespace {

// Answers confirmations from a script and fails a test that asks while a
// transaction is open.
class NoTransactionPrompter : public ScriptedPrompter {
public:
    // Holds a reference, so the connection must outlive the prompter.
    explicit NoTransactionPrompter(db::Connection& con) : con_(con) {}
    bool confirm(std::string_view text) override {
        // Fails the test if a confirmation comes inside a transaction, then answers from the
        // script.
        EXPECT_FALSE(con_.in_transaction()) << text;
        return ScriptedPrompter::confirm(text);
    }

private:
    db::Connection& con_;
};

class RateEntryTest : public PricesTest {
protected:
    // contname is built in SQL from type, symbol and upper-case DDMONYYYY expiry; FUTSTK, ACC and
    // 2024-04-25 give FUTSTKACC25APR2024, the form the price rows use.
    void contract(const std::string& type, const std::string& symbol, const std::string& expiry,
                  const std::string& exchange) {
        con().exec("INSERT INTO " + table("CONTRACTS") +
                       " (instrument_type, symbol, expirydate, contname, exchange) VALUES ($1::text, $2::text, $3::date, "
                       "$1::text || $2::text || upper(to_char($3::date, 'DDMONYYYY')), $4)",
                   {type, symbol, expiry, exchange});
    }
    // Fields go in the order date, exchange, index, symbol; the date is always 28-03-2024.
    DailyRateSelection daily(const std::string& index = "FUTSTK", const std::string& symbol = "",
                             const std::string& exchange = "NFO") {
        return {"28-03-2024", exchange, index, symbol};
    }
    // Each row prints as contname/price/option/strike/exchange with two decimals and '-' for null,
    // sorted, each followed by a space.
    std::string prices_of(const std::string& where) {
        std::string out;
        for (auto r : con().exec("SELECT contname || '/' || closprice::numeric(18,2) || '/' || "
                                 "COALESCE(optiontype, '-') || '/' || strikeprice::numeric(18,2) || '/' || "
                                 "COALESCE(exchange, '-') FROM " +
                                 table("FODAILYPRICE") + " WHERE " + where + " ORDER BY 1"))
            out += r[0].text() + " ";
        return out;
    }
};

TEST_F(RateEntryTest, ContractsAtZeroThenUpdatedRatesAreListedAgain) {
    contract("FUTSTK", "ACC", "2024-04-25", "NFO");
    contract("FUTSTK", "ACC", "2024-03-27", "NFO");  // expired before the date
    contract("FUTSTK", "ABB", "2024-04-25", "NFO");
    contract("FUTSTK", "ACC", "2024-05-30", "BFO");
    contract("FUTCOM", "GOLD", "2024-04-05", "NCDEX");
    ScriptedPrompter p;
    // The prefix AC lists only ACC's NFO future of 25APR2024: the March one expired, ABB doesn't
    // match, and the BFO and NCDEX contracts differ in exchange or index. With nothing stored, the
    // rate is 0.
    auto list = ShowDailyRates(session(), daily("FUTSTK", "AC"), false, p);
    ASSERT_TRUE(list.shown);
    EXPECT_FALSE(list.stored);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].symbol, "ACC");
    EXPECT_EQ(list.rows[0].closprice, "0");
    EXPECT_EQ(list.rows[0].optiontype, "");
    // Text after the number is dropped, giving 2100.55; the padded ' AC ' still counts as the
    // selection that was shown.
    list.rows[0].closprice = "2100.55abc";
    ASSERT_TRUE(UpdateDailyRates(session(), daily("FUTSTK", " AC "), list, p));
    EXPECT_TRUE(p.saw("Closing Rates Successfully Updated!"));
    // Stored with no option type, strike 0 and exchange NFO.
    EXPECT_EQ(prices_of("true"), "FUTSTKACC25APR2024/2100.55/-/0.00/NFO ");

    auto again = ShowDailyRates(session(), daily("FUTSTK", "AC"), false, p);
    ASSERT_TRUE(again.stored);
    ASSERT_EQ(again.rows.size(), 1u);
    EXPECT_EQ(again.rows[0].symbol, "ACC");
    EXPECT_EQ(*again.rows[0].expiry, db::Date{std::chrono::year(2024) / 4 / 25});
    EXPECT_EQ(again.rows[0].closprice, "2100.55");

    // A commodity exchange lists its contracts as futures "FF" and stores them so.
    auto gold = ShowDailyRates(session(), daily("FUTCOM", "", "NCDEX"), false, p);
    ASSERT_EQ(gold.rows.size(), 1u);
    EXPECT_EQ(gold.rows[0].optiontype, "FF");
    ASSERT_TRUE(UpdateDailyRates(session(), daily("FUTCOM", "", "NCDEX"), gold, p));
    EXPECT_EQ(prices_of("exchange = 'NCDEX'"), "FUTCOMGOLD05APR2024/0.00/FF/0.00/NCDEX ");
}

TEST_F(RateEntryTest, StoredRatesOfTheSelectionOnlyAreListedAndReplaced) {
    price("2024-03-28", "FUTSTKACC25APR2024", "NFO", "10");
    price("2024-03-28", "FUTSTKACC28MAR2024", "", "11");  // an empty exchange reads as NFO
    price("2024-03-28", "FUTSTKABB25APR2024", "NFO", "12");  // another symbol
    price("2024-03-28", "FUTSTKACC25APR2024", "BFO", "13");  // another exchange
    price("2024-03-28", "FUTIDXACC25APR2024", "NFO", "14");  // another index
    price("2024-03-27", "FUTSTKACC25APR2024", "NFO", "15");  // another date
    // price() leaves expirydate unset; this fills it from the last nine characters, so 25APR2024
    // gives 2024-04-25.
    con().exec("UPDATE " + table("FODAILYPRICE") + " SET expirydate = to_date(right(contname, 9), 'DDMONYYYY')");
    contract("FUTSTK", "ACC", "2024-05-30", "NFO");  // not listed: rates are stored
    ScriptedPrompter p;
    auto list = ShowDailyRates(session(), daily("FUTSTK", "ACC"), false, p);
    ASSERT_TRUE(list.stored);
    // Only the date's two FUTSTK ACC rows for NFO are listed, the empty exchange counting as NFO:
    // the rows at 10 and 11.
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].closprice, "10");
    list.rows[0].closprice = "20";
    list.rows.pop_back();  // a row left out of the grid is not written back
    // Update replaces all the selection's stored rows with the grid: the popped row at 11 is
    // deleted, the kept one holds 20 under NFO, and six rows become five.
    ASSERT_TRUE(UpdateDailyRates(session(), daily("FUTSTK", "ACC"), list, p));
    EXPECT_EQ(prices_of("wdate = '2024-03-28' AND COALESCE(exchange, 'NFO') = 'NFO' AND contname LIKE 'FUTSTK%'"),
              "FUTSTKABB25APR2024/12.00/-/0.00/NFO FUTSTKACC25APR2024/20.00/-/0.00/NFO ");
    EXPECT_EQ(count("FODAILYPRICE"), 5);
}

TEST_F(RateEntryTest, UpdateIsRefusedWithNothingChangedWhenTheGridDoesNotFitTheBoxes) {
    price("2024-03-28", "FUTSTKACC25APR2024", "NFO", "10");
    con().exec("UPDATE " + table("FODAILYPRICE") + " SET expirydate = '2024-04-25'");
    ScriptedPrompter p;
    // shown is the valid grid; each case changes the boxes or a copy of the grid.
    const auto shown = ShowDailyRates(session(), daily("FUTSTK", "ACC"), false, p);
    ASSERT_EQ(shown.rows.size(), 1u);
    auto changed_date = daily("FUTSTK", "ACC");
    changed_date.trade_date = "29-03-2024";
    auto twice = shown;
    twice.rows.push_back(twice.rows[0]);
    auto outsider = shown;
    outsider.rows[0].symbol = "ABB";
    struct Case {
        const char* why;
        DailyRateSelection boxes;
        DailyRateList grid;
        const char* message;
    } cases[] = {
        {"no index", daily(""), shown, "Index is Missing!"},
        {"no Show", daily("FUTSTK", "ACC"), DailyRateList{}, "Nothing to Update! Show the rates first."},
        {"date changed", changed_date, shown, "The selection was changed after Show! Press Show again before Update."},
        {"index changed", daily("FUTIDX", "ACC"), shown, "The selection was changed after Show!"},
        {"exchange changed", daily("FUTSTK", "ACC", "BFO"), shown, "The selection was changed after Show!"},
        {"symbol changed", daily("FUTSTK", "AC"), shown, "The selection was changed after Show!"},
        {"contract twice", daily("FUTSTK", "ACC"), twice, "Closing Rates not Updated:\nrow 2: the contract"},
        {"row outside", daily("FUTSTK", "ACC"), outsider, "Closing Rates not Updated:\nrow 1: the symbol \"ABB\""},
    };
    // Each failure shows exactly one message, checked as a prefix, and leaves the stored row at
    // 10.
    for (auto& c : cases) {
        ScriptedPrompter q;
        EXPECT_FALSE(UpdateDailyRates(session(), c.boxes, c.grid, q)) << c.why;
        ASSERT_EQ(q.shown.size(), 1u) << c.why;
        EXPECT_TRUE(q.shown[0].text.starts_with(c.message)) << c.why << ": " << q.shown[0].text;
        EXPECT_EQ(prices_of("true"), "FUTSTKACC25APR2024/10.00/-/0.00/NFO ") << c.why;
    }
}

TEST_F(RateEntryTest, RemovalAsksFirstAndOnlyYesRemoves) {
    price("2024-03-28", "FUTSTKACC25APR2024", "NFO", "10");
    price("2024-03-28", "FUTSTKABB25APR2024", "NFO", "12");
    contract("FUTSTK", "ACC", "2024-04-25", "NFO");
    NoTransactionPrompter no(con());
    no.answers = {false};
    auto kept = ShowDailyRates(session(), daily("FUTSTK", "ACC"), true, no);
    // Answering no keeps the one stored ACC rate; ABB's row doesn't start with ACC, so the
    // question counts 1.
    EXPECT_TRUE(no.saw("Remove the 1 stored closing rates of FUTSTK ACC* on 28-03-2024 (NFO)?"));
    EXPECT_EQ(kept.removed, 0);
    EXPECT_TRUE(kept.stored);
    EXPECT_EQ(count("FODAILYPRICE"), 2);

    NoTransactionPrompter yes(con());
    // The empty script answers yes: the ACC row goes, and the list falls back to the open ACC
    // contract at rate 0.
    auto removed = ShowDailyRates(session(), daily("FUTSTK", "ACC"), true, yes);
    EXPECT_EQ(removed.removed, 1);
    EXPECT_FALSE(removed.stored);  // the open contracts at rate 0
    ASSERT_EQ(removed.rows.size(), 1u);
    EXPECT_EQ(prices_of("true"), "FUTSTKABB25APR2024/12.00/-/0.00/NFO ");

    // A typed "%" is a character of the prefix, not a pattern.
    NoTransactionPrompter none(con());
    // No stored symbol begins with '%', so nothing is removed and no question is asked.
    EXPECT_EQ(ShowDailyRates(session(), daily("FUTSTK", "%"), true, none).removed, 0);
    EXPECT_EQ(count("FODAILYPRICE"), 1);
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(RateEntryTest, ExpiryPricesUseTheEntrysShortExchangeCode) {
    contract("FUTSTK", "ACC", "2024-04-25", "NFO");
    contract("FUTSTK", "ACC", "2024-05-30", "NFO");
    contract("FUTSTK", "ABB", "2024-04-25", "NFO");
    struct Case {
        const char* exchange;
        const char* code;
    } cases[] = {{"NFO", "N"}, {"BFO", "B"}, {"MFO", "M"}, {"ICEX", "I"}, {"MCXCO", "MCXCO"}, {"BCOM", "BCOM"}};
    for (auto& c : cases) {
        ScriptedPrompter p;
        ExpiryPriceSelection sel{"28-03-2024", c.exchange, ""};
        // The grid is filled by hand with shown, date and selection as a Show would leave them,
        // since Update checks these.
        ExpiryPriceList grid;
        grid.shown = true;
        grid.date = ParseDate("28-03-2024");
        grid.selection = sel;
        grid.rows = {{"X" + std::string(c.code), "5.5"}};
        ASSERT_TRUE(UpdateExpiryPrices(session(), sel, grid, p)) << c.exchange;
        EXPECT_EQ(count("FOSYMBOLCLOSPRICE", "exchange = '" + std::string(c.code) + "'"), 1) << c.exchange;
        EXPECT_EQ(ShowExpiryPrices(session(), sel, false, p).rows.size(), 1u) << c.exchange;
    }
    // One row per exchange code, six in all.
    EXPECT_EQ(count("FOSYMBOLCLOSPRICE"), 6);

    // With nothing stored the contract master's symbols are listed; a symbol
    // must match whole.
    ScriptedPrompter p;
    auto list = ShowExpiryPrices(session(), {"29-03-2024", "NFO", ""}, false, p);
    // ACC has two contracts but is listed once, so the NFO list holds ABB and ACC.
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].symbol, "ABB");
    EXPECT_EQ(ShowExpiryPrices(session(), {"29-03-2024", "NFO", "AC"}, false, p).rows.size(), 0u);
    auto acc = ShowExpiryPrices(session(), {"29-03-2024", "NFO", "ACC"}, false, p);
    ASSERT_EQ(acc.rows.size(), 1u);
    acc.rows.push_back({"ABB", "3"});  // typed into the grid, outside the selection
    // A row outside the selection rejects the grid, naming row 2, and nothing is stored for the
    // date.
    EXPECT_FALSE(UpdateExpiryPrices(session(), {"29-03-2024", "NFO", "ACC"}, acc, p));
    EXPECT_TRUE(p.shown.back().text.starts_with("Expiry Rates not Updated:\nrow 2"));
    EXPECT_EQ(count("FOSYMBOLCLOSPRICE", "wdate = '2024-03-29'"), 0);
    // An empty date stops Show before it lists anything.
    EXPECT_FALSE(ShowExpiryPrices(session(), {"", "NFO", ""}, false, p).shown);
    EXPECT_TRUE(p.saw("Enter Expiry Date!"));
}

}  // namespace
}  // namespace tarvex::prices::test
