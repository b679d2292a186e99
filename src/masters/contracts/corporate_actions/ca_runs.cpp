/*
 * Records corporate-action runs in CA_RUNS and removes the trade rows that an earlier run with the
 * same key wrote. delete_earlier_runs must come before start_run in the caller's transaction, or
 * its delete would also match the new run's own row.
 */
#include "masters/contracts/corporate_actions/ca_runs.h"

#include <fmt/format.h>

namespace tarvex::contracts {

namespace {

// $1 kind, $2 table, $3 exchange, $4 symbol, $5 new symbol, $6 effective, $7 ex date.
std::vector<db::Param> params_of(const RunKey& r) {
    return {r.kind, r.table, r.exchange, r.symbol, r.new_symbol, r.eff, r.ex};
}

// Both deletes share this condition. COALESCE makes a null new symbol and an empty one the same
// key.
constexpr const char* kSameRun =
    "kind = $1 AND trade_table = $2 AND exchange = $3 AND symbol = $4 "
    "AND COALESCE(new_symbol, '') = COALESCE($5::text, '') AND effective_date = $6 AND ex_date = $7";

}  // namespace

long long delete_earlier_runs(Session& s, const RunKey& r) {
    auto& con = s.db();
    // Trade rows go first: their subquery finds the runs through CA_RUNS, so deleting the runs
    // first would leave those rows unmatched.
    auto n = con.exec(fmt::format("DELETE FROM {} WHERE ca_run_id IN (SELECT run_id FROM {} WHERE {})", s.table(r.table),
                                  s.table("CA_RUNS"), kSameRun),
                      params_of(r))
                 .affected();
    con.exec(fmt::format("DELETE FROM {} WHERE {}", s.table("CA_RUNS"), kSameRun), params_of(r));
    return n;
}

long long start_run(Session& s, const RunKey& r) {
    return s.db()
        .exec(fmt::format("INSERT INTO {} (kind, trade_table, exchange, symbol, new_symbol, effective_date, "
                          "ex_date, made_by) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING run_id",
                          s.table("CA_RUNS")),
              {r.kind, r.table, r.exchange, r.symbol, r.new_symbol, r.eff, r.ex, s.login.LoginUserId})
        .value<long long>();
}

}  // namespace tarvex::contracts
