/*
 * Rebuilds FOTRNMAST_SUMM from FOTRNMAST by deleting the rows a scope selects and inserting them
 * again from an aggregating query. A scope becomes one WHERE text with numbered parameters, and
 * the DELETE and the INSERT's inner select share it unchanged, so both reach the same rows. The
 * day and scoped rebuilds go straight through delete_and_insert. The whole-table rebuild wraps
 * that call: it drops the summary's non-primary indexes, refills the table, recreates four indexes
 * inside one transaction, and runs ANALYZE after the commit.
 */
#include "schema/later/summaries.h"

#include "common/run_lock.h"
#include "db/catalog.h"

#include <fmt/format.h>

namespace tarvex::schema {

namespace {

// The grouping and aggregates of the summary. A group of rows of quantity 0
// has no average price (NULL) rather than failing the whole rebuild.
constexpr const char* kInsert = R"(
INSERT INTO {summ} (trade_date, exchange, clientcode, tradestatus, instrument_type, symbol, expirydate,
       strikeprice, optiontype, securityname, userid, orgclientid, booktype, booktypename, fo_unit, trn_qty,
       tradeprice, netprice, trn_brok, trn_ctclid, remarkpro, intro_by, rm_code, brcode, fmultiplier,
       price_old, exch_new, tmid)
SELECT trade_date, exchange, clientcode, tradestatus, instrument_type, symbol, expirydate, strikeprice,
       optiontype, securityname, userid, orgclientid, booktype, booktypename, SUM(fo_unit), SUM(trn_qty),
       ROUND(SUM(tradeprice * trn_qty) / NULLIF(SUM(trn_qty), 0), 9),
       SUM(netprice * trn_qty) / NULLIF(SUM(trn_qty), 0), SUM(trn_brok), trn_ctclid, remarkpro, intro_by,
       rm_code, brcode, fmultiplier, price_old, exch_new, tmid
  FROM (SELECT trade_date, COALESCE(exchange, 'NFO') AS exchange, clientcode, tradestatus, instrument_type,
               symbol, expirydate, strikeprice, optiontype, securityname, userid, orgclientid, booktype,
               booktypename, fo_unit, trn_qty, tradeprice, netprice, trn_brok, trn_ctclid, remarkpro, intro_by,
               rm_code, brcode, COALESCE(fmultiplier, 1) AS fmultiplier, price_old,
               COALESCE(exch_new, exchange, 'NFO') AS exch_new, tmid
          FROM {trades} WHERE {where}) t
 GROUP BY trade_date, exchange, clientcode, tradestatus, instrument_type, symbol, expirydate, strikeprice,
          optiontype, securityname, userid, orgclientid, sign(trn_qty), booktype, booktypename, trn_ctclid,
          remarkpro, intro_by, rm_code, brcode, fmultiplier, price_old, exch_new, tmid)";

// sql starts as TRUE so that each condition can be appended as " AND ...", and an empty scope
// matches every row.
struct Where {
    std::string sql = "TRUE";
    std::vector<db::Param> params;
    // The parameter is pushed first, so params.size() is already its 1-based number; for example,
    // a date and then a client give "TRUE AND trade_date = $1::date AND clientcode = $2".
    void add(const std::string& cond, db::Param p) {
        params.push_back(std::move(p));
        sql += " AND " + fmt::format(fmt::runtime(cond), params.size());
    }
};

Where where_of(const TradeSummaryScope& sc) {
    Where w;
    if (sc.trade_date) w.add("trade_date = ${}::date", *sc.trade_date);
    if (!sc.exchanges.empty()) {
        std::string list;
        for (const auto& e : sc.exchanges) list += (list.empty() ? "" : ",") + e;
        // The exchanges travel as one comma-joined text parameter that string_to_array splits
        // again; a NULL exchange is compared as 'NFO', the same COALESCE the insert applies.
        w.add("COALESCE(exchange, 'NFO') = ANY (string_to_array(${}, ','))", list);
    }
    if (!sc.clientcode.empty()) w.add("clientcode = ${}", sc.clientcode);
    if (sc.expiry_from) w.add("expirydate >= ${}::date", *sc.expiry_from);
    // This is a prefix match through LIKE, so "FUT" matches FUTIDX and FUTSTK.
    if (!sc.instrument_prefix.empty()) w.add("instrument_type LIKE ${} || '%'", sc.instrument_prefix);
    if (!sc.tradestatuses.empty()) {
        std::string list;
        for (const auto& e : sc.tradestatuses) list += (list.empty() ? "" : ",") + e;
        w.add("tradestatus = ANY (string_to_array(${}, ','))", list);
    }
    return w;
}

// Each placeholder is replaced at every occurrence by plain text substitution; {where} goes in
// last, so the earlier keys are never searched for inside the condition text.
std::string fill(std::string sql, const Session& s, const std::string& where) {
    auto put = [&](const std::string& key, const std::string& value) {
        for (size_t pos; (pos = sql.find(key)) != std::string::npos;) sql.replace(pos, key.size(), value);
    };
    put("{summ}", s.table("FOTRNMAST_SUMM"));
    put("{trades}", s.table("FOTRNMAST"));
    put("{where}", where);
    return sql;
}

long long delete_and_insert(Session& s, const TradeSummaryScope& scope) {
    auto& con = s.db();
    Where w = where_of(scope);
    db::Transaction tx(con);
    // Called inside the transaction and before the DELETE, so nothing is removed until it has
    // returned.
    claim_run(s, "trade summary rebuild");
    // The same w.sql and w.params are bound to both statements, so the insert regenerates exactly
    // the scope it has just emptied.
    con.exec(fmt::format("DELETE FROM {} WHERE {}", s.table("FOTRNMAST_SUMM"), w.sql), w.params);
    // sign(trn_qty) keeps buys and sells in separate rows. The price is weighted by quantity: 100
    // at 10 and 300 at 12 give (1000+3600)/400 = 11.5. Only tradeprice is rounded, to 9 places.
    // The count returned covers inserted rows, not deleted ones.
    long long n = con.exec(fill(kInsert, s, w.sql), w.params).affected();
    tx.commit();
    return n;
}

// The four indexes of the summary, in creation order.
const std::vector<std::string> kIndexColumns = {"clientcode, expirydate",
                                                "clientcode, expirydate, trade_date, securityname",
                                                "clientcode, securityname, optiontype", "trade_date"};

}  // namespace

long long RebuildTradeSummary(Session& s, const TradeSummaryScope& scope) { return delete_and_insert(s, scope); }

const std::vector<std::string>& exchanges_of(ExchangeGroup g) {
    static const std::vector<std::string> fo = {"NFO", "BFO", "MFO"};
    static const std::vector<std::string> com = {"NCOM", "BCOM", "MCXCO", "NCDEX", "ICEX"};
    // Any group other than FO gets the commodity list.
    return g == ExchangeGroup::FO ? fo : com;
}

long long RebuildDaySummary(Session& s, const db::Date& trade_date, ExchangeGroup group) {
    // The designated initialiser leaves the other scope fields empty, so only the date and the
    // exchanges narrow the rebuild.
    return RebuildTradeSummary(s, {.trade_date = trade_date, .exchanges = exchanges_of(group)});
}

long long RebuildTradeSummaryTable(Session& s, const TradeSummaryRun& run, Prompter& p) {
    auto& con = s.db();
    db::Transaction tx(con);
    claim_run(s, "trade summary rebuild");
    p.progress("Dropping indexes");
    // Lists the summary's indexes in the lower-cased user schema, leaving out the primary key so
    // it survives the drop.
    auto indexes = con.exec(R"(
SELECT ic.relname FROM pg_catalog.pg_index x
  JOIN pg_catalog.pg_class ic ON ic.oid = x.indexrelid
  JOIN pg_catalog.pg_class tc ON tc.oid = x.indrelid
  JOIN pg_catalog.pg_namespace n ON n.oid = tc.relnamespace
 WHERE n.nspname = lower($1) AND tc.relname = 'fotrnmast_summ' AND NOT x.indisprimary)",
                            {s.user});
    for (auto row : indexes) con.exec("DROP INDEX " + s.table(row[0].text()));

    p.progress("Filling the summary");
    TradeSummaryScope scope{.expiry_from = run.expiry_from};
    // Without expiry_from the table is truncated, and the following DELETE under TRUE finds
    // nothing left. With it, only those contracts' rows are deleted and regenerated, and the rest
    // stay.
    if (!run.expiry_from) con.exec("TRUNCATE TABLE " + s.table("FOTRNMAST_SUMM"));
    long long n = delete_and_insert(s, scope);

    p.progress("Creating indexes");
    for (const auto& cols : kIndexColumns) {
        // The smallest free number: one taken by another table's index is passed over.
        int i = 1;
        while (db::index_exists(con, s.user, fmt::format("FOTRNMAST_SUMM_IDX{}", i))) ++i;
        // The name is quoted, so it is stored exactly in lower case.
        con.exec(fmt::format("CREATE INDEX {} ON {} ({})", db::quote_ident(fmt::format("fotrnmast_summ_idx{}", i)),
                             s.table("FOTRNMAST_SUMM"), cols));
    }
    tx.commit();
    // ANALYZE runs after the commit, so a failure here leaves the rebuilt rows in place.
    if (run.analyze) con.exec("ANALYZE " + s.table("FOTRNMAST_SUMM"));
    return n;
}

}  // namespace tarvex::schema
