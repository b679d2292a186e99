/*
 * Tests segment letters, per-exchange settings, exchange lists and identifier lookups against
 * PARA, PARA_FIXES, PARAMETERS, PARAMETERS_FIXES and USERFILE. SetUp empties these tables and
 * writes the NFO row into PARA and PARAMETERS. Every other exchange gets its rows from the fixes
 * and fixes_parameters helpers. The tests then change the session's company name or the user's
 * activeexch to show how the lists depend on them.
 */
#include "common/exchange/exchange_ids.h"
#include "common/exchange/exchange_lists.h"
#include "common/exchange/exchange_settings.h"
#include "common/db/primitives.h"
#include "pg_harness.h"

#include <fmt/format.h>

namespace tarvex {
namespace {

class ExchangeTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "PARA_FIXES", "PARAMETERS", "PARAMETERS_FIXES", "USERFILE"})
            con().exec("DELETE FROM " + table(t));
        // PARA holds the NFO values that settings and identifier readers fall back to; voucherflag
        // is a lower-case n, to show that only an exact N switches the flag off.
        con().exec("INSERT INTO " + table("PARA") +
                   " (exchange, bsefo, staxcd, maxbrok, fosttonbilleffectdate, trn_sum_flag, focmid, nsetrdid,"
                   "  secmargincontrolfo, voucherflag) VALUES ('NFO','Y','STX1',1.75,'2024-04-01','Y','CM1','TM1','SM1','n')");
        con().exec("INSERT INTO " + table("PARAMETERS") + " (exchange, esas_pro) VALUES ('NFO','PRO1')");
    }
    void fixes(const std::string& exchange, const std::string& extra_cols = "", const std::string& extra_vals = "") {
        // The trading-member id is derived from the code, giving TM-BFO for BFO and TMX for an
        // empty code. Extra columns and values arrive with their own leading comma, so
        // fixes("BFO", ", focmid", ", 'CMB'") yields (exchange, nsetrdid, focmid) VALUES ($1, $2,
        // 'CMB').
        con().exec(fmt::format("INSERT INTO {} (exchange, nsetrdid{}) VALUES ($1, $2{})", table("PARA_FIXES"),
                               extra_cols, extra_vals),
                   {exchange, exchange.empty() ? std::string("TMX") : "TM-" + exchange});
    }
    void fixes_parameters(const std::string& exchange) {
        con().exec("INSERT INTO " + table("PARAMETERS_FIXES") + " (exchange) VALUES ($1)", {exchange});
    }
    void user(const std::string& id, const std::string& activeexch) {
        con().exec("INSERT INTO " + table("USERFILE") + " (userid, activeexch) VALUES ($1, $2)", {id, activeexch});
    }
};

TEST_F(ExchangeTest, SegmentLettersOfEveryCodeAndUnknownCodesRaise) {
    const std::pair<const char*, const char*> cases[] = {
        {"BFO", "X"}, {"NFO", "F"},  {"MFO", "Y"},   {"NSE", "N"},   {"BSE", "B"},  {"MCX", "M"},
        {"NCOM", "C"}, {"BCOM", "A"}, {"MCXCO", "G"}, {"NCDEX", "H"}, {"ICEX", "I"}, {"EGR", "E"}};
    // Each known code maps to its own fixed letter.
    for (auto [code, letter] : cases) EXPECT_EQ(GetSegmentLetter(code), letter) << code;
    // The lookup is exact: lower case, a partial code, empty text and a trailing space all raise.
    for (auto code : {"nfo", "FO", "", "NFO "}) EXPECT_THROW(GetSegmentLetter(code), db::Error) << code;
}

TEST_F(ExchangeTest, SettingsOfTheNextExchangeKeepNothingOfThePrevious) {
    fixes("BFO");
    fixes_parameters("BFO");
    // An empty exchange loads the NFO settings from PARA and PARAMETERS.
    auto nfo = LoadExchangeSettings(session(), "");
    EXPECT_EQ(nfo.Exchange, "NFO");
    EXPECT_EQ(nfo.ExchStaxCd, "STX1");
    EXPECT_DOUBLE_EQ(nfo.ExchMaxBrok, 1.75);
    EXPECT_TRUE(nfo.SttOnBill);
    EXPECT_TRUE(nfo.ExchVoucherFlag);  // only "N" switches it off
    EXPECT_EQ(nfo.EsasPro, "PRO1");
    EXPECT_EQ(nfo.ParaTrnSumFlag, "Y");
    // The bill flag holds from the effect date of 1 April 2024, so the day before reads false and
    // the date itself true.
    EXPECT_FALSE(nfo.stt_on_bill(db::Date{std::chrono::year(2024), std::chrono::March, std::chrono::day(31)}));
    EXPECT_TRUE(nfo.stt_on_bill(db::Date{std::chrono::year(2024), std::chrono::April, std::chrono::day(1)}));

    // BFO reads only its fixes rows, which set nothing but exchange and nsetrdid, so every other
    // field is empty, zero, a column default or a built-in default; nothing is carried over from
    // the NFO load just before it.
    auto bfo = LoadExchangeSettings(session(), "BFO");
    EXPECT_EQ(bfo.ExchStaxCd, "");
    // A maximum brokerage that is not set falls back to 2.5.
    EXPECT_DOUBLE_EQ(bfo.ExchMaxBrok, 2.5);
    EXPECT_FALSE(bfo.SttOnBill);
    EXPECT_FALSE(bfo.SttOnBillFromDate);
    EXPECT_EQ(bfo.EsasPro, "");
    EXPECT_EQ(bfo.ExchPremStrikeAppDate, "01-06-2007");
    EXPECT_DOUBLE_EQ(bfo.ExchOptionTaxPer, 0);
    EXPECT_EQ(bfo.ExchTurnTaxOnExp, "Y");  // the column's default in a new row
    EXPECT_EQ(bfo.ExchSttPayEnable, "N");
    EXPECT_EQ(bfo.ParaTrnSumFlag, "Y");    // company-wide
}

TEST_F(ExchangeTest, MaxBrokeragePercentageOfZeroIsTheDefault) {
    con().exec("UPDATE " + table("PARA") + " SET maxbrok = 0");
    // A stored zero is also replaced by 2.5.
    EXPECT_DOUBLE_EQ(LoadExchangeSettings(session(), "NFO").ExchMaxBrok, 2.5);
}

TEST_F(ExchangeTest, MissingOrDuplicateSettingsRowsRaiseNamingTheExchange) {
    fixes("MFO");  // no PARAMETERS_FIXES row
    try {
        LoadExchangeSettings(session(), "MFO");
        FAIL();
    } catch (const db::Error& e) {
        // The message names both the exchange and the table that lacks its row.
        EXPECT_NE(std::string(e.what()).find("MFO"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("PARAMETERS_FIXES"), std::string::npos);
    }
    // An exchange with no fixes row at all also raises.
    EXPECT_THROW(LoadExchangeSettings(session(), "XYZ"), db::Error);
    // An older database may hold two rows of one exchange.
    con().exec("DROP INDEX " + table("PARA_FIXES_EXCHANGE_UK"));
    fixes("BFO");
    fixes("BFO");
    fixes_parameters("BFO");
    EXPECT_THROW(LoadExchangeSettings(session(), "BFO"), db::Error);
}

TEST_F(ExchangeTest, ComboListsFollowTheFirmAndTheUsersExchanges) {
    for (auto ex : {"BFO", "MFO", "NCOM", "BCOM", "MCXCO"}) fixes(ex);
    fixes("");  // a row without a code is never listed
    user("ADMIN", "FO");
    // The helper sorts a copy, so the comparison ignores list order where the test does not pin
    // it.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The firm-wide list holds only the F&O fixes exchanges; the commodity codes, the code-less
    // row and NFO, which lives in PARA, are left out.
    EXPECT_EQ(sorted(ExchangeComboItems(session())), (std::vector<std::string>{"BFO", "MCXCO", "MFO"}));
    auto user_items = UserExchangeComboItems(session());
    // For activeexch FO, the user's list leads with NFO and then adds the F&O fixes exchanges.
    EXPECT_EQ(user_items.front(), "NFO");
    EXPECT_EQ(sorted(user_items), (std::vector<std::string>{"BFO", "MCXCO", "MFO", "NFO"}));
    EXPECT_EQ(sorted(CommodityExchangeItems(session())), (std::vector<std::string>{"BCOM", "MCXCO", "NCOM"}));

    session().company.CompanyName = "QUELX TRADING";  // a listed firm of the posting windows only
    EXPECT_EQ(sorted(ExchangeComboItems(session())), (std::vector<std::string>{"BFO", "MCXCO", "MFO"}));
    // For this firm, the user's FO list drops MCXCO and keeps the fixed order NFO, BFO, MFO.
    EXPECT_EQ(UserExchangeComboItems(session()), (std::vector<std::string>{"NFO", "BFO", "MFO"}));
    con().exec("UPDATE " + table("USERFILE") + " SET activeexch = 'COM'");
    // activeexch COM switches the user's list to the commodity exchanges.
    EXPECT_EQ(sorted(UserExchangeComboItems(session())), (std::vector<std::string>{"BCOM", "MCXCO", "NCOM"}));
    con().exec("UPDATE " + table("USERFILE") + " SET activeexch = 'fo'");
    // Lower-case fo matches no setting, so the list is empty.
    EXPECT_TRUE(UserExchangeComboItems(session()).empty());

    session().company.CompanyName = "QUELTA";
    // Another firm name adds the commodity exchanges to the firm-wide list.
    EXPECT_EQ(sorted(ExchangeComboItems(session())), (std::vector<std::string>{"BCOM", "BFO", "MCXCO", "MFO", "NCOM"}));
}

TEST_F(ExchangeTest, UserExchangeListByActiveExchange) {
    user("ADMIN", "");
    // An empty activeexch gives all eight exchanges, like ALL. FO gives three and COM five, while
    // the lower-case or mixed-case spellings give none.
    EXPECT_EQ(GetUserExchangeList(session()).size(), 8u);
    const std::pair<const char*, size_t> cases[] = {{"FO", 3}, {"COM", 5}, {"ALL", 8}, {"fo", 0}, {"All", 0}};
    for (auto [v, n] : cases) {
        con().exec("UPDATE " + table("USERFILE") + " SET activeexch = $1", {v});
        EXPECT_EQ(GetUserExchangeList(session()).size(), n) << v;
    }
    con().exec("DELETE FROM " + table("USERFILE"));
    // With no USERFILE row, the list is empty.
    EXPECT_TRUE(GetUserExchangeList(session()).empty());
}

TEST_F(ExchangeTest, BseFoSwitchIsExact) {
    EXPECT_EQ(GetBseFoExchange(session()), "BFO");
    con().exec("UPDATE " + table("PARA") + " SET bsefo = 'y'");
    // Only an upper-case Y in bsefo yields BFO; a lower-case y gives empty text.
    EXPECT_EQ(GetBseFoExchange(session()), "");
}

TEST_F(ExchangeTest, IdentifierReaders) {
    // BFO gets its own clearing member, CMB, and a NULL not_cr_contra_fo, while the code-less row
    // gets CMX.
    fixes("BFO", ", focmid, not_cr_contra_fo", ", 'CMB', NULL");
    fixes("", ", focmid", ", 'CMX'");
    // An empty exchange reads focmid from PARA, giving CM1 rather than the code-less row's CMX.
    EXPECT_EQ(GetClearingMemberId(session(), ""), "CM1");
    EXPECT_EQ(GetClearingMemberId(session(), "BFO"), "CMB");
    // MFO has no fixes row, so the lookup raises.
    EXPECT_THROW(GetClearingMemberId(session(), "MFO"), db::Error);
    // NSE reads secmargincontrolfo from PARA.
    EXPECT_EQ(GetSecMarginControl(session(), "NSE"), "SM1");
    // A NULL flag and a missing row both read as N.
    EXPECT_EQ(GetNotCrContraFlag(session(), "BFO"), "N");
    EXPECT_EQ(GetNotCrContraFlag(session(), "MFO"), "N");
    EXPECT_EQ(GetTradingMemberId(session(), "BFO"), "TM-BFO");
    EXPECT_EQ(GetFixesTradingMemberId(session(), "BFO"), "TM-BFO");
    // NFO's id is PARA's nsetrdid; NCOM has no row and gives empty text rather than an error.
    EXPECT_EQ(GetNfoTradingMemberId(session()), "TM1");
    EXPECT_EQ(GetNcomTradingMemberId(session()), "");
    // Only PARA's focmid counts as the firm's own; another exchange's id and empty text do not.
    EXPECT_TRUE(IsOwnClearingMemberId(session(), "CM1"));
    EXPECT_FALSE(IsOwnClearingMemberId(session(), "CMB"));
    EXPECT_FALSE(IsOwnClearingMemberId(session(), ""));
    con().exec("DELETE FROM " + table("PARA_FIXES") + " WHERE exchange = 'BFO'");
    EXPECT_EQ(GetBfoTradingMemberId(session()), "TMX");  // a row without a code counts as BFO
}

}  // namespace
}  // namespace tarvex
