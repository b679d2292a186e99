// The stored FIFO procedures on a small fixture of two clients.
#include "pg_harness.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace tarvex {
namespace {

// Each test inserts trades into FOTRNMAST, calls a FIFO procedure with a run id, and reads the
// FO_CLIENTJDP rows of that run.
class Fifo : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Clears trades, earlier FIFO output and parties, so only this test's clients C1 and C2
        // and their trades exist.
        con().exec("DELETE FROM " + table("FOTRNMAST"));
        con().exec("DELETE FROM " + table("FO_CLIENTJDP"));
        con().exec("DELETE FROM " + table("PARTYMST"));
        con().exec("INSERT INTO " + table("PARTYMST") + " (par_code, par_name) VALUES ('C1','ONE'),('C2','TWO')");
    }
    // A trade of the period; qty signed.
    void trade(const std::string& client, const std::string& date, const std::string& time, int slno, int qty,
               double price, const std::string& opt = "CE", const std::string& strike = "100") {
        // Every trade is on the same NIFTY OPTIDX contract and expiry with status N, so trades
        // differ only by client, time, serial, signed quantity, price, option type and strike.
        con().exec("INSERT INTO " + table("FOTRNMAST") +
                       " (clientcode, trade_date, trade_time, trn_slno, trn_qty, tradeprice, securityname, "
                       "optiontype, strikeprice, instrument_type, symbol, expirydate, tradestatus) "
                       "VALUES ($1, $2::date, $3, $4, $5, $6, 'NIFTY', $7, $8::numeric, 'OPTIDX', 'NIFTY', "
                       "'2026-06-25', 'N')",
                   {client, date, time, slno, qty, price, opt, strike});
    }
    // (client, flag, qty) of a run, sorted.
    std::vector<std::tuple<std::string, std::string, double>> rows(long long run) {
        std::vector<std::tuple<std::string, std::string, double>> out;
        // COALESCE turns a NULL flag into "" for comparison, and the rows are sorted, so the
        // expected lists do not depend on the order rows were written.
        for (auto r : con().exec("SELECT clientcode, COALESCE(jdflag1,''), trn_qty FROM " + table("FO_CLIENTJDP") +
                                     " WHERE run_id = $1",
                                 {run}))
            out.emplace_back(r[0].text(), r[1].text(), r[2].as<double>());
        std::sort(out.begin(), out.end());
        return out;
    }
    void report(const char* proc, const std::string& client, long long run) {
        // Calls the procedure named proc in the owner's schema for the period fixed in the call,
        // passing the client and the run id as parameters and NULL for the rest.
        con().exec(fmt::format("CALL {}.{}(NULL, NULL, '2026-05-01', '2026-05-31', NULL, $1, $2)",
                               db::owner_ident(session().user), proc),
                   {client, run});
    }
};

TEST_F(Fifo, MatchesBuysAgainstSellsInTimeOrderAndSplitsTheStraddlingTrade) {
    // C1: buys 10, 20, 30, sales 25, 15 -> the 30 splits into 10 closed and 20 open.
    trade("C1", "2026-05-04", "09:15:00", 1, 10, 100);
    trade("C1", "2026-05-04", "09:20:00", 2, -25, 101);
    trade("C1", "2026-05-05", "10:00:00", 3, 20, 102);
    trade("C1", "2026-05-05", "11:00:00", 4, -15, 103);
    trade("C1", "2026-05-06", "09:30:00", 5, 30, 104);
    report("fifo_report_fo", "C1", 7);
    std::vector<std::tuple<std::string, std::string, double>> want = {
        {"C1", "DL", 20}, {"C1", "NN", -25}, {"C1", "NN", -15}, {"C1", "NN", 10}, {"C1", "NN", 10}, {"C1", "NN", 20}};
    EXPECT_EQ(rows(7), want);
    // The buy of 30 is the one split (closed part 10 keeps serial 5).
    EXPECT_EQ(con().exec("SELECT trn_qty FROM " + table("FO_CLIENTJDP") + " WHERE run_id = 7 AND trn_slno = 5")
                  .one_row()[0]
                  .as<double>(),
              10);
    // The open copy carries its source's price as net price and a new serial.
    auto res = con().exec("SELECT netprice, tradeprice, trn_slno FROM " + table("FO_CLIENTJDP") +
                          " WHERE run_id = 7 AND jdflag1 = 'DL'");
    auto copy = res.one_row();
    // The net price 104 is the price of the buy that was split.
    EXPECT_EQ(copy[0].as<double>(), 104);
    EXPECT_NE(copy[2].as<long long>(), 5);
}

TEST_F(Fifo, OneRunNeverTouchesAnotherClientsOrAnotherRunsRows) {
    trade("C1", "2026-05-04", "09:15:00", 1, 5, 100);
    trade("C1", "2026-05-04", "09:16:00", 2, 7, 100);
    trade("C2", "2026-05-04", "09:15:00", 3, 4, 100);
    trade("C2", "2026-05-04", "09:17:00", 4, -4, 100);
    // Rows of another run, including a zero quantity that a careless sweep would delete.
    con().exec("INSERT INTO " + table("FO_CLIENTJDP") +
               " (run_id, clientcode, securityname, optiontype, strikeprice, trn_qty) VALUES "
               "(99, 'C1', 'NIFTY', 'CE', 100, 0), (99, 'C1', 'NIFTY', 'CE', 100, 3)");
    // C1 goes through fifo_report_fo2 and C2 through fifo_report_fo, each under its own run id.
    report("fifo_report_fo2", "C1", 8);
    report("fifo_report_fo", "C2", 9);

    // C1 only bought: both rows open, the earliest replaced by a copy.
    std::vector<std::tuple<std::string, std::string, double>> c1 = {{"C1", "DL", 5}, {"C1", "DL", 7}};
    EXPECT_EQ(rows(8), c1);
    // C2's buy of 4 and sale of 4 cancel out, so no open row is left.
    std::vector<std::tuple<std::string, std::string, double>> c2 = {{"C2", "NN", -4}, {"C2", "NN", 4}};
    EXPECT_EQ(rows(9), c2);
    std::vector<std::tuple<std::string, std::string, double>> other = {{"C1", "", 0}, {"C1", "", 3}};
    EXPECT_EQ(rows(99), other);
}

TEST_F(Fifo, FuturesWithoutOptionTypeOrStrikeAreMatched) {
    // An empty option type and strike mark a future. Buying 10 and selling 4 leaves 6 open.
    trade("C1", "2026-05-04", "09:15:00", 1, 10, 100, "", "");
    trade("C1", "2026-05-05", "09:15:00", 2, -4, 101, "", "");
    report("fifo_report_fo", "C1", 10);
    std::vector<std::tuple<std::string, std::string, double>> want = {{"C1", "DL", 6}, {"C1", "NN", -4},
                                                                      {"C1", "NN", 4}};
    EXPECT_EQ(rows(10), want);
}

TEST_F(Fifo, OpeningPositionValuedAtThePreviousCloseJoinsTheMatching) {
    // This trade is dated before the period start, so it forms the opening position.
    trade("C1", "2026-04-20", "09:15:00", 1, 8, 90);  // before the period: opening position of 8
    trade("C1", "2026-05-04", "09:15:00", 2, -3, 100);
    con().exec("INSERT INTO " + table("FODAILYPRICE") +
               " (wdate, contname, strikeprice, optiontype, closprice, exchange) "
               "VALUES ('2026-04-30', 'NIFTY', 100, 'CE', 95.5, 'NFO')");
    // The second argument is the previous-close date, which matches the FODAILYPRICE row above;
    // the other calls pass NULL there.
    con().exec(fmt::format("CALL {}.fifo_report_fo(NULL, '2026-04-30', '2026-05-01', '2026-05-31', NULL, 'C1', 11)",
                           db::owner_ident(session().user)));
    auto res = con().exec("SELECT trn_qty, tradeprice, trade_date FROM " + table("FO_CLIENTJDP") +
                          " WHERE run_id = 11 AND jdflag1 = 'DL'");
    auto open = res.one_row();
    // The opening 8 less the 3 sold leaves 5 open. That row is valued at the close of 95.5 rather
    // than the trade price of 90, and it is dated at the period start.
    EXPECT_EQ(open[0].as<double>(), 5);
    EXPECT_EQ(open[1].as<double>(), 95.5);
    EXPECT_EQ(open[2].text(), "2026-05-01");
}

}  // namespace
}  // namespace tarvex
