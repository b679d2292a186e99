/*
 * Builds the debtors/creditors query as SQL text plus bound parameters, and reads one account's
 * balance. Each balance is kBalance, which sums credit minus debit per account. The list keeps
 * non-zero sums, then applies the side and minimum tests in HAVING.
 */
#include "common/ledger/party_balances.h"

#include "common/exchange/exchange_lists.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

constexpr const char* kBalance = "sum(COALESCE(a.credit,0) - COALESCE(a.debit,0))";

}  // namespace

BalanceListQuery BuildBalanceListSql(Session& s, const BalanceListFilter& f) {
    BalanceListQuery q;
    // Appends the value and returns its placeholder, so $n is always the value's position in
    // params. as_on becomes $1 and is used twice.
    auto bind = [&](db::Param p) {
        q.params.push_back(std::move(p));
        return "$" + std::to_string(q.params.size());
    };
    std::string ason = bind(f.as_on);
    std::string sql = fmt::format(
        "SELECT {0}::date AS ason, a.party_cd, b.par_name, b.branchind, b.groupclient, "
        "CASE WHEN {1} < 0 THEN abs({1}) ELSE 0 END AS \"Debit\", "
        "CASE WHEN {1} > 0 THEN {1} ELSE 0 END AS \"Credit\" "
        "FROM {2} a JOIN {3} b ON b.par_code = a.party_cd WHERE a.wdate <= {0}::date",
        ason, kBalance, s.table("PARTYTRN"), s.table("PARTYMST"));
    auto filter = [&](const std::string& value, const char* column) {
        if (!value.empty()) sql += fmt::format(" AND b.{} = {}", column, bind(value));
    };
    filter(f.groupLevel1, "grouplevel1");
    filter(f.groupClient, "groupclient");
    filter(f.branch, "branchind");
    filter(f.subBranch, "subbranchind");
    filter(f.rmCode, "rmcode");
    // A null SCRIPCD is kept explicitly, because NOT IN yields null for it and would drop the row.
    if (!f.includeMargin)
        sql += " AND b.par_name NOT LIKE 'SM-%' AND b.par_name NOT LIKE 'DM-%'"
               " AND (a.scripcd NOT IN ('F&OMAR','F&OMT') OR a.scripcd IS NULL)";
    std::vector<std::string> picked;
    for (const auto& c : f.SelectedClients)
        if (!c.empty()) picked.push_back(c);
    if (!picked.empty()) sql += fmt::format(" AND a.party_cd = ANY({}::text[])", bind(sql_text_array(picked)));
    if (f.exchange != "ALL") sql += fmt::format(" AND a.settno = {}", bind(GetSegmentLetter(f.exchange)));
    sql += fmt::format(" GROUP BY a.party_cd, b.par_name, b.branchind, b.groupclient HAVING {} <> 0", kBalance);
    if (f.side == "DEBIT") sql += fmt::format(" AND {} < 0", kBalance);
    else if (f.side == "CREDIT") sql += fmt::format(" AND {} > 0", kBalance);
    // Example: credit 1000 and debit 1500 sum to -500, shown as Debit 500. Side "CREDIT" drops it,
    // and so does a minimum of 500, because the balance must exceed the minimum.
    sql += fmt::format(" AND abs({}) > {}::numeric ORDER BY a.party_cd", kBalance, bind(f.minimumBalance));
    q.sql = std::move(sql);
    return q;
}

double GetPartyBalance(Session& s, std::string_view party_code, const db::Date& from, const db::Date& to) {
    // When from is not after to, the two date tests together take every row dated on or before to.
    // The outer COALESCE gives 0 when no row matches.
    auto r = s.db().exec(fmt::format("SELECT COALESCE(sum(COALESCE(credit,0) - COALESCE(debit,0)), 0) FROM {} "
                                     "WHERE party_cd = $1 AND (wdate < $2 OR (wdate >= $2 AND wdate <= $3))",
                                     s.table("PARTYTRN")),
                         {std::string(party_code), from, to});
    return r[0][0].as<double>();
}

}  // namespace tarvex
