/*
 * Tests drawing voucher and bill numbers from BILLNOFILE. By default each type keeps a daily
 * counter. When PARA.cont_vouno is 'Y', counters are seven digits and run per month or per series.
 * Concurrent sessions never get the same number, and a rolled-back draw gives its number back.
 * SetUp empties the tables and sets cont_vouno to 'N'.
 */
#include "common/params/numbering.h"
#include "pg_harness.h"

#include <set>
#include <thread>

namespace tarvex {
namespace {

using namespace std::chrono;
constexpr db::Date kDay{year(2024), May, day(6)};

class NumberingTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (auto t : {"PARA", "BILLNOFILE", "VOU_SERIES"}) con().exec("DELETE FROM " + table(t));
        con().exec("INSERT INTO " + table("PARA") + " (company, cont_vouno) VALUES ('T', 'N')");
    }
};

TEST_F(NumberingTest, DailyCountersRestartEveryDate) {
    // Counters are kept per bill type and date: JV counts 1, then 2; BPV starts at its own 1; and
    // the next date restarts JV.
    EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "1");
    EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "2");
    EXPECT_EQ(GetNextBillNo(session(), "BPV", kDay), "1");
    EXPECT_EQ(GetNextBillNo(session(), "JV", db::Date{year(2024), May, day(7)}), "1");
    // CUST starts at 900001 rather than 1.
    EXPECT_EQ(GetNextBillNo(session(), "CUST", kDay), "900001");
    // A NULL lastno counts as 0, so the next draw is 1 again. The row is updated, not duplicated,
    // which leaves two JV rows (6 and 7 May).
    con().exec("UPDATE " + table("BILLNOFILE") + " SET lastno = NULL WHERE billtype = 'JV' AND billdate = $1",
               {kDay});
    EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "1");
    EXPECT_EQ(con().exec("SELECT count(*) FROM " + table("BILLNOFILE") + " WHERE billtype = 'JV'").value<int>(), 2);
}

TEST_F(NumberingTest, SeriesSchemeRestartsMonthlyUnlessTheSeriesRunsOn) {
    con().exec("UPDATE " + table("PARA") + " SET cont_vouno = 'Y'");
    con().exec("INSERT INTO " + table("VOU_SERIES") + " (voutype, series, monthly) VALUES ('BPV','HDFC','N')");
    // Under this scheme numbers are zero-padded to seven digits.
    EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "0000001");
    // 6 and 31 May share one counter, and 1 June restarts it, so the counter runs per month.
    EXPECT_EQ(GetNextBillNo(session(), "JV", db::Date{year(2024), May, day(31)}), "0000002");
    EXPECT_EQ(GetNextBillNo(session(), "JV", db::Date{year(2024), June, day(1)}), "0000001");
    EXPECT_EQ(GetNextBillNo(session(), "BPVHDFC", kDay), "0000001");
    // Series HDFC has monthly 'N', so June carries on from May. Its row is stored under the date
    // 31 March 2050, as checked below, not under a real month.
    EXPECT_EQ(GetNextBillNo(session(), "BPVHDFC", db::Date{year(2024), June, day(1)}), "0000002");
    EXPECT_EQ(con().exec("SELECT billdate FROM " + table("BILLNOFILE") + " WHERE billtype = 'BPVHDFC'")
                  .value<db::Date>(),
              (db::Date{year(2050), March, day(31)}));
    // Under this scheme CUST starts at 0800001 instead of 900001.
    EXPECT_EQ(GetNextBillNo(session(), "CUST", kDay), "0800001");
}

TEST_F(NumberingTest, ConcurrentDrawsNeverShareANumber) {
    constexpr int kThreads = 10, kEach = 5;
    std::vector<std::vector<std::string>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread opens its own session, so the draws really race in the database.
            auto s = test::make_session(database_);
            for (int i = 0; i < kEach; ++i) got[t].push_back(GetNextBillNo(*s, "JV", kDay));
        });
    for (auto& th : threads) th.join();
    std::set<std::string> all;
    for (auto& v : got) all.insert(v.begin(), v.end());
    // Fifty distinct numbers and a lastno of 50 show that no draw was lost or repeated.
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(con().exec("SELECT lastno FROM " + table("BILLNOFILE")).value<int>(), kThreads * kEach);
}

TEST_F(NumberingTest, RolledBackDrawGivesTheNumberBack) {
    {
        // The transaction is destroyed without a commit, so the draw and its counter update are
        // rolled back.
        db::Transaction tx(con());
        EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "1");
    }
    EXPECT_EQ(GetNextBillNo(session(), "JV", kDay), "1");
}

}  // namespace
}  // namespace tarvex
