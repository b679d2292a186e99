// The trade summary rebuilds against a GROUP BY of the trades they summarise.
#include "schema/later/summaries.h"

#include "pg_harness.h"

namespace tarvex::schema {
namespace {

using namespace std::chrono;

// Both tables are emptied before each test, so every summary row the tests see was made by the
// rebuilds they call.
class TradeSummary : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        con().exec("DELETE FROM " + table("FOTRNMAST"));
        con().exec("DELETE FROM " + table("FOTRNMAST_SUMM"));
    }
    // Every trade gets status 'N', security NIFTYFUT, the same expiry and a brokerage of 1; the
    // price goes into both tradeprice and netprice because $5 is used twice.
    void trade(const char* date, const char* exch, const char* client, int qty, double price, const char* tmid = "T1") {
        con().exec("INSERT INTO " + table("FOTRNMAST") +
                       " (trade_date, exchange, clientcode, tradestatus, securityname, trn_qty, tradeprice, netprice,"
                       " trn_brok, tmid, expirydate) VALUES ($1::date, $2, $3, 'N', 'NIFTYFUT', $4, $5, $5, 1, $6,"
                       " '2026-06-25')",
                   {date, exch, client, qty, price, tmid});
    }
    // The summary's rows of one day as text, against the same day grouped
    // straight from the trades.
    std::vector<std::string> summary(const char* date) {
        std::vector<std::string> out;
        // Each summary row becomes one '|'-joined string, sorted on that string, so it lines up
        // with grouped() whatever order the rows were stored in.
        for (auto r : con().exec("SELECT concat_ws('|', exchange, clientcode, tmid, trn_qty, tradeprice, trn_brok) FROM " +
                                     table("FOTRNMAST_SUMM") + " WHERE trade_date = $1::date ORDER BY 1",
                                 {date}))
            out.push_back(r[0].text());
        return out;
    }
    // The reference result: buys and sells stay apart through sign(trn_qty), the price is the
    // quantity-weighted average rounded to 9 places, and only exchanges in the comma list count.
    std::vector<std::string> grouped(const char* date, const char* exchanges) {
        std::vector<std::string> out;
        for (auto r : con().exec(
                 "SELECT concat_ws('|', COALESCE(exchange,'NFO'), clientcode, tmid, SUM(trn_qty), "
                 "ROUND(SUM(tradeprice*trn_qty)/SUM(trn_qty), 9), SUM(trn_brok)) FROM " +
                     table("FOTRNMAST") +
                     " WHERE trade_date = $1::date AND COALESCE(exchange,'NFO') = ANY (string_to_array($2, ',')) "
                     "GROUP BY COALESCE(exchange,'NFO'), clientcode, tmid, sign(trn_qty) ORDER BY 1",
                 {date, exchanges}))
            out.push_back(r[0].text());
        return out;
    }
};

TEST_F(TradeSummary, DayRebuildEqualsAGroupByOfTheDaysTradesAndLeavesTheRestAlone) {
    trade("2026-05-04", "NFO", "C1", 100, 10.00);
    trade("2026-05-04", "NFO", "C1", 300, 10.04);
    trade("2026-05-04", "", "C1", -50, 11);           // empty exchange counts as NFO
    trade("2026-05-04", "NFO", "C1", 10, 10, "T2");   // another terminal stays apart
    trade("2026-05-04", "MCXCO", "C2", 5, 200);
    trade("2026-05-05", "NFO", "C1", 7, 9);
    // The other day is rebuilt for FO and this day for COM first, so the FO rebuild below must
    // leave both the 2026-05-05 rows and the MCXCO row of this day untouched.
    RebuildDaySummary(session(), year{2026} / 5 / 5, ExchangeGroup::FO);
    RebuildDaySummary(session(), year{2026} / 5 / 4, ExchangeGroup::COM);
    auto other_day = summary("2026-05-05");

    // Three FO groups: C1/T1 buys (100+300), C1/T1 sells (-50 from the blank exchange) and C1/T2;
    // the second call returns the same count, so rebuilding replaces rows rather than adding them.
    EXPECT_EQ(RebuildDaySummary(session(), year{2026} / 5 / 4, ExchangeGroup::FO), 3);
    EXPECT_EQ(RebuildDaySummary(session(), year{2026} / 5 / 4, ExchangeGroup::FO), 3);  // twice: same rows
    // The COM exchanges are in the list too, since the summary of the day still holds the MCXCO
    // row from the earlier COM rebuild.
    auto want = grouped("2026-05-04", "NFO,BFO,MFO,NCOM,BCOM,MCXCO,NCDEX,ICEX");
    EXPECT_EQ(summary("2026-05-04"), want);
    // Worked case: (100*10.00 + 300*10.04) / 400 = 4012 / 400 = 10.03, and the two trades'
    // brokerage of 1 each gives 2.
    EXPECT_NE(std::find(want.begin(), want.end(), "NFO|C1|T1|400|10.030000000|2"), want.end());
    EXPECT_EQ(summary("2026-05-05"), other_day);
}

TEST_F(TradeSummary, WholeTableRebuildRecreatesTheFourIndexesAtTheFreeNumbers) {
    trade("2026-05-04", "NFO", "C1", 100, 10.00);
    trade("2026-05-04", "NFO", "C1", 0, 10.00, "T9");  // a zero-quantity group does not stop the run
    // The name ending in 2 taken by an index of another table.
    con().exec("DROP INDEX " + table("FOTRNMAST_SUMM_IDX2"));
    con().exec("CREATE INDEX fotrnmast_summ_idx2 ON " + table("FOTRNMAST") + " (tmid)");
    ScriptedPrompter p;
    // Two groups come out (C1/T1 and the zero-quantity C1/T9), so the rebuild returns 2.
    EXPECT_EQ(RebuildTradeSummaryTable(session(), {.analyze = false}, p), 2);
    // The schema name is lower-cased because PostgreSQL stores unquoted identifiers in lower case.
    auto idx = con().exec("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes "
                          "WHERE schemaname = lower($1) AND tablename = 'fotrnmast_summ' AND indexname LIKE 'fotrnmast_summ_idx%'",
                          {session().user});
    // Number 2 is skipped and the four indexes take 1, 3, 4 and 5; the idx2 on FOTRNMAST is
    // filtered out by the tablename condition.
    EXPECT_EQ(idx.value<std::string>(), "fotrnmast_summ_idx1,fotrnmast_summ_idx3,fotrnmast_summ_idx4,fotrnmast_summ_idx5");
}

}  // namespace
}  // namespace tarvex::schema
