/*
 * Finds contracts traded on a date that lack a closing price of that date and exchange, and stores
 * the rates an operator keys in for them, along with the Closing Rate Entry screen's show and
 * update of one date's prices. missing_sql is the single query behind both the list and the
 * futures count. SaveMissingRates checks every typed rate before opening a transaction and
 * recomputes what is still missing after committing. The rate entry functions share kRateFilter,
 * where substr(contname, 7) tests the symbol prefix from the name's seventh character on; an empty
 * prefix binds as NULL and matches any symbol.
 */
#include "masters/contracts/closing_rates.h"

#include "common/db/primitives.h"
#include "masters/contracts/contract_import.h"
#include "masters/contracts/contract_name.h"

#include <fmt/format.h>

namespace tarvex::contracts {

namespace {

// The trade rows of the date and exchange without a price row; $1 date, $2 exchange.
std::string missing_sql(Session& s, std::string_view extra) {
    // {0} is the trade table, {1} the price table and {2} extra conditions on the trades. A null
    // exchange counts as NFO, a null strike as 0, and a future's null option type as FX, so a
    // future traded without an option type is covered by a price row stored with FX. The strike
    // goes out as text to keep its exact decimals; a null strike reads back as "", which binds as
    // NULL again on insert.
    return fmt::format(
        "SELECT DISTINCT t.instrument_type, t.symbol, t.expirydate, t.optiontype, t.strikeprice::text "
        "FROM {0} t WHERE t.trade_date = $1 AND COALESCE(t.exchange, 'NFO') = $2 {2} "
        "AND NOT EXISTS (SELECT 1 FROM {1} p WHERE p.wdate = $1 AND COALESCE(p.exchange, 'NFO') = $2 "
        "  AND p.contname = t.securityname "
        "  AND COALESCE(p.optiontype, CASE WHEN p.contname LIKE 'FUT%' THEN 'FX' END) = "
        "      COALESCE(t.optiontype, CASE WHEN t.securityname LIKE 'FUT%' THEN 'FX' END) "
        "  AND COALESCE(p.strikeprice, 0) = COALESCE(t.strikeprice, 0)) "
        "ORDER BY t.symbol, t.instrument_type, t.expirydate, t.optiontype, t.strikeprice::text",
        s.table("FOTRNMAST"), s.table("FODAILYPRICE"), extra);
}

bool is_number(std::string_view t) {
    // leading_number normalizes its result, so this passes only when that text is as long as the
    // trimmed input: "12.50" passes, "12 x" gives "12" and fails, "+5" gives "5" and fails.
    auto trimmed = trim_copy(t);
    return !trimmed.empty() && leading_number(trimmed).size() == trimmed.size();
}

}  // namespace

std::vector<MissingRateRow> ListContractsWithoutRates(Session& s, const ClosingRateRequest& req) {
    std::vector<MissingRateRow> out;
    for (auto r : s.db().exec(missing_sql(s, ""), {req.tdate, req.exchange}))
        out.push_back({r[0].text(), r[1].text(), r[2].as<db::Date>(), r[3].text(), r[4].text()});
    return out;
}

long long CountFuturesWithoutRates(Session& s, const ClosingRateRequest& req) {
    // Counts the distinct missing rows whose trade name starts with FUT, not the trade rows behind
    // them.
    return s.db()
        .exec("SELECT count(*) FROM (" + missing_sql(s, "AND t.securityname LIKE 'FUT%'") + ") m",
              {req.tdate, req.exchange})
        .value<long long>();
}

ClosingRateOutcome SaveMissingRates(Session& s, const ClosingRateRequest& req, const std::vector<RateEdit>& edits,
                                    Prompter& p) {
    ClosingRateOutcome out;
    std::vector<std::string> refused;
    // Every edit is checked before any write, so one bad cell leaves the table untouched and saved
    // stays false.
    for (const auto& e : edits)
        if (!trim_copy(e.typed).empty() && !is_number(e.typed))
            refused.push_back(ContractName(e.row.instrument_type, e.row.symbol, e.row.expiry) + " " + e.row.optiontype +
                              " " + e.row.strikeprice + ": \"" + e.typed + "\"");
    if (!refused.empty()) {
        std::string list;
        for (const auto& r : refused) list += "\n" + r;
        p.validate("Closing Rate is not a number:" + list);
        return out;
    }
    auto& con = s.db();
    // The inserts share one transaction; an exception in any of them leaves the guard uncommitted
    // and rolls them all back.
    db::Transaction tx(con);
    for (const auto& e : edits) {
        if (trim_copy(e.typed).empty()) continue;
        // The rate is bound as its trimmed text and cast to numeric by the server, not passed
        // through a double.
        out.inserted += con.exec(fmt::format("INSERT INTO {} (wdate, contname, strikeprice, closprice, expirydate, "
                                             "optiontype, exchange, sym) VALUES ($1, $2, $3::numeric, $4::numeric, "
                                             "$5, $6, $7, $8)",
                                             s.table("FODAILYPRICE")),
                                 {req.tdate, ContractName(e.row.instrument_type, e.row.symbol, e.row.expiry),
                                  e.row.strikeprice, trim_copy(e.typed), e.row.expiry, e.row.optiontype,
                                  req.exchange, e.row.symbol})
                            .affected();
    }
    tx.commit();
    out.saved = true;
    // These run after the commit, so remaining and V_Continue reflect the rows just saved.
    out.remaining = ListContractsWithoutRates(s, req);
    out.V_Continue = CountFuturesWithoutRates(s, req) == 0;
    p.message("Closing Price Successfully Saved");
    return out;
}

// ---- Closing rate entry ----

namespace {

// $1 date, $2 index, $3 symbol prefix (empty: any).
constexpr const char* kRateFilter =
    "wdate = $1 AND contname LIKE $2 || '%' AND ($3::text IS NULL OR substr(contname, 7) LIKE $3::text || '%')";

}  // namespace

std::vector<RateEntryRow> ShowClosingRates(Session& s, const RateEntryFilter& f, bool remove_first, Prompter& p) {
    std::vector<RateEntryRow> out;
    if (f.index.empty()) {
        p.validate("Index is Missing!");
        return out;
    }
    auto& con = s.db();
    auto sym = trim_copy(f.symbol);
    // The delete is not wrapped in a transaction here; unless the caller holds one open, it
    // commits before the stored prices are read back.
    if (remove_first)
        con.exec(fmt::format("DELETE FROM {} WHERE {}", s.table("FODAILYPRICE"), kRateFilter), {f.date, f.index, sym});
    auto stored = con.exec(fmt::format("SELECT contname, expirydate, COALESCE(closprice, 0)::text, optiontype, "
                                       "COALESCE(strikeprice, 0)::text, exchange FROM {} WHERE {} ORDER BY contname",
                                       s.table("FODAILYPRICE"), kRateFilter),
                           {f.date, f.index, sym});
    if (!stored.empty()) {
        for (auto r : stored)
            out.push_back({SymbolFromName(r[0].text()), r[1].as<db::Date>(), r[2].text(), r[3].text(), r[4].text(),
                           r[5].text()});
        return out;
    }
    // With no stored price, the index's contracts expiring on or after the date are offered with
    // price and strike "0" and no option type.
    for (auto r : con.exec(fmt::format("SELECT symbol, expirydate, exchange FROM {} WHERE expirydate >= $1 "
                                       "AND instrument_type = $2 AND ($3::text IS NULL OR symbol LIKE $3::text || '%') "
                                       "ORDER BY symbol, expirydate, row_id",
                                       s.table("CONTRACTS")),
                           {f.date, f.index, sym}))
        out.push_back({r[0].text(), r[1].as<db::Date>(), "0", "", "0", r[2].text()});
    return out;
}

bool UpdateClosingRates(Session& s, const RateEntryFilter& f, const std::vector<RateEntryRow>& rows, Prompter& p) {
    if (f.index.empty()) {
        p.validate("Index is Missing!");
        return false;
    }
    auto& con = s.db();
    auto sym = trim_copy(f.symbol);
    db::Transaction tx(con);
    // The delete and every insert commit together; a failed insert also rolls back the delete.
    con.exec(fmt::format("DELETE FROM {} WHERE {}", s.table("FODAILYPRICE"), kRateFilter), {f.date, f.index, sym});
    for (const auto& r : rows) {
        if (r.symbol.empty()) continue;
        // leading_number turns a cell such as "abc" into "0" and "12.5x" into "12.5"; an empty
        // option type binds as NULL.
        con.exec(fmt::format("INSERT INTO {} (wdate, contname, closprice, expirydate, optiontype, strikeprice, "
                             "exchange, sym) VALUES ($1, $2, $3::numeric, $4, $5, $6::numeric, $7, $8)",
                             s.table("FODAILYPRICE")),
                 {f.date, ContractName(f.index, r.symbol, r.expiry), leading_number(r.closprice), r.expiry,
                  r.optiontype, r.strikeprice, r.exchange, trim_copy(r.symbol)});
    }
    tx.commit();
    p.message("Closing Rates Successfully Updated!");
    return true;
}

}  // namespace tarvex::contracts
