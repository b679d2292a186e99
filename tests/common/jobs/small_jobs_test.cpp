/*
 * Tests small database jobs: finding the latest rated settlement, reading a contract's symbol,
 * saving expiry closing prices, handing out party serials and reading the voucher-entry right.
 * SetUp empties every table the tests touch. The price helper inserts one FODAILYPRICE row dated
 * kExpiry. The serial test runs twenty sessions on separate threads to show that serials stay
 * unique under concurrent calls.
 */
#include "common/jobs/small_jobs.h"
#include "pg_harness.h"

#include <set>
#include <thread>

namespace tarvex {
namespace {

using namespace std::chrono;
// Every price row is dated on this day, and the closing prices are saved for it.
constexpr db::Date kExpiry{year(2024), March, day(28)};

class SmallJobsTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"RATEFILE", "SETTFILE", "FODAILYPRICE", "FOSYMBOLCLOSPRICE", "PARTYCOUNT", "PARAMETERS",
                       "FOMNUFILENEW"})
            con().exec("DELETE FROM " + table(t));
    }
    // The contract's expiry comes from the argument, so only rows whose expiry equals kExpiry
    // count as expiring that day.
    void price(const char* contname, const char* expiry, double strike, double close, const char* exchange) {
        con().exec("INSERT INTO " + table("FODAILYPRICE") +
                       " (wdate, contname, expirydate, strikeprice, closprice, exchange) VALUES ($1,$2,$3,$4,$5,$6)",
                   {kExpiry, contname, expiry, strike, close, exchange});
    }
};

TEST_F(SmallJobsTest, LatestSettlementByPeriod) {
    con().exec("INSERT INTO " + table("SETTFILE") + " (settno, periodfrom) VALUES ('NG001','2024-01-01'), "
               "('NG002','2024-02-01'), ('NG003','2024-03-01')");
    con().exec("INSERT INTO " + table("RATEFILE") + " (rate_settno) VALUES ('NG001'), ('NG002')");
    // NG003 has the latest period but no RATEFILE row, so the latest rated settlement, NG002, is
    // returned; the other exchanges find none.
    EXPECT_EQ(GetLatestSettlementNo(session(), "NSE"), "NG002");
    EXPECT_EQ(GetLatestSettlementNo(session(), "BSE"), "");
    EXPECT_EQ(GetLatestSettlementNo(session(), "MCX"), "");
}

TEST_F(SmallJobsTest, ContractSymbols) {
    // The symbol sits between the six-letter instrument prefix and the date, and it may contain &.
    EXPECT_EQ(ContractSymbol("FUTIDXNIFTY28MAR2024"), "NIFTY");
    EXPECT_EQ(ContractSymbol("FUTSTKM&M25APR2024"), "M&M");
    // A missing prefix, an empty symbol or a date not written as DDMONYYYY all raise.
    for (auto bad : {"NIFTY", "FUTIDX28MAR2024", "FUTIDXNIFTY2024-03-28"}) EXPECT_THROW(ContractSymbol(bad), db::Error);
}

TEST_F(SmallJobsTest, ExpiryClosingPricesReplaceOnlyWhenAgreed) {
    price("FUTIDXNIFTY28MAR2024", "2024-03-28", 0, 22000.5, "NFO");
    price("FUTSTKM&M28MAR2024", "2024-03-28", 0, 1600, NULL);
    price("OPTIDXNIFTY28MAR2024", "2024-03-28", 22000, 120, "NFO");  // an option
    price("FUTIDXNIFTY25APR2024", "2024-04-25", 0, 22100, "NFO");    // expires later
    price("FUTIDXSENSEX28MAR2024", "2024-03-28", 0, 73000, "BFO");   // another exchange
    ScriptedPrompter p;
    // Only the two futures that expire on kExpiry are saved; the option, the April contract and
    // the BFO row are skipped, and a row with a NULL exchange is still taken. No question is asked
    // while the target table is empty.
    EXPECT_EQ(SaveExpiryClosingPrices(session(), kExpiry, "NFO", p), 2);
    EXPECT_TRUE(p.shown.empty());
    // The exchange is stored as N for NFO, and the NULL exchange stays NULL, shown here as -.
    EXPECT_EQ(con().exec("SELECT string_agg(symbol || '=' || closprice::float8 || ':' || COALESCE(exchange,'-'), ',' "
                         "ORDER BY symbol) FROM " + table("FOSYMBOLCLOSPRICE")).value<std::string>(),
              "M&M=1600:-,NIFTY=22000.5:N");
    p.answers = {false};
    // Once rows are saved, the job asks first, and a no leaves them alone and returns false.
    EXPECT_FALSE(SaveExpiryClosingPrices(session(), kExpiry, "NFO", p));
    EXPECT_TRUE(p.saw(kExpiryPricesExistQuestion));
    p.answers = {true};
    // A yes replaces the rows rather than adding to them, so the count stays at 2.
    EXPECT_EQ(SaveExpiryClosingPrices(session(), kExpiry, "NFO", p), 2);
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("FOSYMBOLCLOSPRICE")).value<int>(), 2);
}

TEST_F(SmallJobsTest, PartySerialsStartAtTheCompanyValueAndNeverRepeat) {
    con().exec("INSERT INTO " + table("PARAMETERS") + " (partycount) VALUES (5000)");
    // With no PARTYCOUNT rows, the serial starts at PARAMETERS.partycount.
    EXPECT_EQ(GetNextPartySerial(session()), 5000);
    con().exec("INSERT INTO " + table("PARTYCOUNT") + " (slno) VALUES (5000)");
    // Once 5000 is stored, the next serial is one past it.
    EXPECT_EQ(GetNextPartySerial(session()), 5001);
    EXPECT_EQ(GetNextPartySerial(session()), 5002);  // 5001 handed out, not yet saved
    // Each thread opens its own session, so the twenty calls compete, and the set size of 20
    // proves that no serial repeats.
    std::vector<long long> got(20);
    std::vector<std::thread> threads;
    for (int i = 0; i < 20; ++i)
        threads.emplace_back([&, i] {
            auto s = test::make_session(database_);
            got[size_t(i)] = GetNextPartySerial(*s);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<long long>(got.begin(), got.end()).size(), 20u);
}

TEST_F(SmallJobsTest, VoucherEntryRightOfTheRightsUser) {
    con().exec("INSERT INTO " + table("FOMNUFILENEW") + " (userid, mnuname, sectype) VALUES "
               "('admin','Voucher Entry','0111'), ('GRP1','Voucher Entry','1000')");
    // The test session's own row gives 0111; after UserGroupSec is set to a lower-case grp1, the
    // GRP1 row is found, so the group match ignores case.
    EXPECT_EQ(GetVoucherEntryRight(session()), "0111");
    session().login.UserGroupSec = "grp1";
    EXPECT_EQ(GetVoucherEntryRight(session()), "1000");
}

}  // namespace
}  // namespace tarvex
