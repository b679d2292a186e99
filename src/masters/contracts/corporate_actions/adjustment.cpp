/*
 * Runs corporate-action adjustments and symbol changes against the trade table that the custodian
 * flag selects. Both entry points validate input, open one transaction, claim the run lock and
 * delete earlier runs of the same key, then call close_and_reopen. That function snapshots net
 * open positions into a temporary table, then inserts offsetting closing rows on the effective
 * date and adjusted reopening rows on the ex date, all tagged with the run id and one sequence
 * number. Afterwards AdjustContracts sets fo_unit per new lot size, and ChangeSymbol may mark the
 * closing rows with the clearing-member id.
 */
#include "masters/contracts/corporate_actions/adjustment.h"

#include "common/run_lock.h"
#include "common/db/primitives.h"
#include "masters/contracts/contract_import.h"
#include "masters/contracts/corporate_actions/ca_runs.h"

#include <fmt/format.h>

namespace tarvex::contracts {

// Exact, case-sensitive match of the combo texts, so "add" gives nullopt.
std::optional<AdjustOp> parse_adjust_op(std::string_view t) {
    if (t == "Add") return AdjustOp::Add;
    if (t == "Subtract") return AdjustOp::Subtract;
    if (t == "Multiply") return AdjustOp::Multiply;
    if (t == "Divide") return AdjustOp::Divide;
    return std::nullopt;
}

namespace {

const char* op_sign(AdjustOp op) {
    switch (op) {
        case AdjustOp::Add: return "+";
        case AdjustOp::Subtract: return "-";
        case AdjustOp::Multiply: return "*";
        case AdjustOp::Divide: return "/";
    }
    // Reached only for a value outside the four enumerators.
    return "+";
}

// One close-and-reopen run.
struct Run : RunKey {
    // Filled by read_factors; on a cancel they stay value-initialised, which is Add.
    AdjustOp price_op{}, qty_op{};
    // Kept as text, bound as parameters and cast to numeric in SQL.
    std::string x, y, l1, l2;  // decimal texts
};

AdjustmentResult close_and_reopen(Session& s, const Run& r) {
    auto& con = s.db();
    AdjustmentResult res;
    // The id from start_run is stamped into ca_run_id of every row inserted below, and the one
    // sequence number goes into trn_slno.
    res.run_id = start_run(s, r);
    const long long seq = GetNextSequenceNo(s);
    const auto trade = s.table(r.table);

    // Open positions per contract and client, with the contract's closing
    // price of the effective date (futures match whatever option type).
    if (!con.exec("SELECT to_regclass('pg_temp.ca_positions') IS NULL").value<bool>())
        con.exec("DROP TABLE pg_temp.ca_positions");
    // Nets the quantity per contract and client over trades up to the effective date whose expiry
    // falls after it, excluding BF and CF rows. HAVING drops zero nets.
    con.exec(fmt::format(
                 "CREATE TEMPORARY TABLE ca_positions ON COMMIT DROP AS "
                 "SELECT t.*, (SELECT p.closprice FROM {1} p WHERE p.wdate = $3 AND p.contname = t.securityname "
                 "    AND COALESCE(p.strikeprice, 0) = COALESCE(t.strikeprice, 0) "
                 "    AND COALESCE(p.exchange, 'NFO') = $2 "
                 "    AND (t.instrument_type LIKE 'FUT%' OR p.optiontype = t.optiontype) LIMIT 1) AS closprice "
                 "FROM (SELECT instrument_type, symbol, expirydate, strikeprice, optiontype, securityname, clientcode, "
                 "        sum(trn_qty) AS qty FROM {0} "
                 "      WHERE symbol = $1 AND COALESCE(exchange, 'NFO') = $2 AND trade_date <= $3 "
                 "        AND expirydate > $3 AND tradestatus NOT IN ('BF', 'CF') "
                 "      GROUP BY instrument_type, symbol, expirydate, strikeprice, optiontype, securityname, clientcode "
                 "      HAVING sum(trn_qty) <> 0) t",
                 trade, s.table("FODAILYPRICE")),
             {r.symbol, r.exchange, r.eff});

    constexpr const char* kColumns =
        "trade_date, tradestatus, instrument_type, symbol, expirydate, optiontype, securityname, strikeprice, "
        "booktype, booktypename, mkt_type, buysellind, trn_qty, tradeprice, netprice, clientcode, trn_slno, "
        "trn_brok, exchange, ca_run_id";
    // Each closing row offsets the net position: a net of -50 closes with qty 50 as a buy (1), and
    // +50 closes with -50 as a sell (2). Futures close at the day's closing price, options at 0.
    res.closing_rows =
        con.exec(fmt::format("INSERT INTO {} ({}) SELECT $1, 'CL', instrument_type, symbol, expirydate, optiontype, "
                             "securityname, strikeprice, 'RL', 'RL', '01', CASE WHEN -qty > 0 THEN 1 ELSE 2 END, -qty, "
                             "CASE WHEN instrument_type LIKE 'FUT%' THEN closprice ELSE 0 END, "
                             "CASE WHEN instrument_type LIKE 'FUT%' THEN closprice ELSE 0 END, "
                             "clientcode, $2, 0, $3, $4 FROM ca_positions",
                             trade, kColumns),
                 {r.eff, seq, r.exchange, res.run_id})
            .affected();

    // f: the price/strike factor X, quantity factor Y, old lot L1, new lot L2, new symbol.
    const bool symchg = r.kind == "SYMCHG";
    const char* px = op_sign(r.price_op);
    std::string strike;
    // A symbol change applies the operation to every strike, counting nulls as 0. Add and Subtract
    // shift option strikes and set futures to 0. Multiply and Divide round to two places through
    // the owner schema's fpround, so strike 1000 divided by 2 gives fpround(500.00).
    if (symchg) {
        strike = fmt::format("COALESCE(strikeprice, 0) {} f.x", px);
    } else if (r.price_op == AdjustOp::Add || r.price_op == AdjustOp::Subtract) {
        strike = fmt::format("CASE WHEN instrument_type LIKE 'OPT%' THEN strikeprice {} f.x ELSE 0 END", px);
    } else {
        strike = fmt::format("{}.fpround(round(strikeprice {} f.x, 2))", db::owner_ident(s.user), px);
    }
    std::string qty;
    // On a lot change, quantity is rescaled in whole lots: qty 100, old lot 75 and new lot 100
    // give ceil(100/75) = 2 lots, so 200. A symbol change uses qty op y instead, which its
    // defaults make qty / 1.
    if (r.qty_op == AdjustOp::Divide && !symchg)
        qty = "ceil(qty / round(f.l1)) * round(f.l2)";
    else
        qty = fmt::format("qty {} f.y", op_sign(r.qty_op));
    const std::string price = fmt::format("CASE WHEN instrument_type LIKE 'FUT%' THEN closprice {} f.x ELSE 0 END", px);
    const std::string symbol = symchg ? "f.new_symbol" : "symbol";
    // The new name joins the untrimmed type, the new symbol and to_char DDMONYYYY.
    const std::string name =
        symchg ? "instrument_type || f.new_symbol || to_char(expirydate, 'DDMONYYYY')" : "securityname";
    // Reopening rows are dated the ex date. Buy or sell follows the sign of the original net, and
    // the factors reach SQL through the one-row subquery f.
    res.reopening_rows =
        con.exec(fmt::format("INSERT INTO {0} ({1}) SELECT $1, 'CL', instrument_type, {2}, expirydate, optiontype, "
                             "{3}, {4}, 'RL', 'RL', '01', CASE WHEN qty > 0 THEN 1 ELSE 2 END, {5}, {6}, {6}, "
                             "clientcode, $2, 0, $3, $4 FROM ca_positions, "
                             "(SELECT $5::numeric AS x, $6::numeric AS y, $7::numeric AS l1, $8::numeric AS l2, "
                             "        $9::text AS new_symbol) f",
                             trade, kColumns, symbol, name, strike, qty, price),
                 {r.ex, seq, r.exchange, res.run_id, r.x, r.y, r.l1, r.l2, r.new_symbol})
            .affected();
    return res;
}

db::Date date_of(std::string_view text) { return ParseDate(text); }

// The two operations and factors of an adjustment; false (with the message
// shown) when an operation is not chosen.
bool read_factors(Run& r, std::string_view price_op, std::string_view qty_op, std::string_view price_factor,
                  std::string_view qty_factor, Prompter& p) {
    // Both operations must parse; the factors pass through leading_number with no further check.
    auto pop = parse_adjust_op(price_op), qop = parse_adjust_op(qty_op);
    if (!pop || !qop) {
        p.validate("Select the operations of the adjustment factors!");
        return false;
    }
    r.price_op = *pop;
    r.qty_op = *qop;
    r.x = leading_number(price_factor);
    r.y = leading_number(qty_factor);
    return true;
}

}  // namespace

AdjustmentResult AdjustContracts(Session& s, const AdjustmentInput& in, Prompter& p) {
    AdjustmentResult res;
    Run r;
    r.kind = "ADJ";
    // Custodian trades live in FOCTRNMAST, others in FOTRNMAST, and the run key carries this
    // choice.
    r.table = in.custodian ? "FOCTRNMAST" : "FOTRNMAST";
    r.exchange = in.exchange;
    r.symbol = in.symbol;
    r.eff = date_of(in.effective_date);
    r.ex = date_of(in.ex_date);
    // The dates are parsed before this check, but nothing touches the database until after it.
    if (in.symbol.empty()) {
        p.validate("Symbol is Missing!");
        return res;
    }
    if (!in.cancel) {
        if (!read_factors(r, in.price_op, in.qty_op, in.price_factor, in.qty_factor, p)) return res;
        r.l1 = leading_number(in.old_lot);
        // Only the first new-lot entry supplies L2 for the quantity formula.
        r.l2 = leading_number(in.new_lots[0].lot);
    }
    auto& con = s.db();
    db::Transaction tx(con);
    // The lock claim, the deletion of earlier runs and the new rows all belong to tx, so a cancel
    // commits the deletion alone.
    claim_run(s, "position and contract change");
    res.deleted = delete_earlier_runs(s, r);
    if (in.cancel) {
        tx.commit();
        res.done = true;
        p.message("Contract Adjustment Successfully Cancelled!");
        return res;
    }
    auto made = close_and_reopen(s, r);
    made.deleted = res.deleted;
    res = made;
    for (const auto& nl : in.new_lots) {
        auto lot = leading_number(nl.lot);
        // Skips entries with a zero lot or no expiry, and those whose expiry fails DD-MM-YYYY
        // parsing.
        if (std::stod(lot) == 0 || nl.expiry.empty()) continue;
        auto exp = db::parse_date_format(nl.expiry, "DD-MM-YYYY");
        if (!exp) continue;
        // Sets fo_unit on this run's reopening rows of that expiry, which are dated the ex date:
        // trn_qty 200 at lot 100 gives 2.
        con.exec(fmt::format("UPDATE {} SET fo_unit = trn_qty / $1::numeric WHERE ca_run_id = $2 AND trade_date = $3 "
                             "AND expirydate = $4",
                             s.table(r.table)),
                 {lot, res.run_id, r.ex, *exp});
    }
    tx.commit();
    res.done = true;
    p.message("Contract Adjustment Completed Successfully");
    return res;
}

AdjustmentResult ChangeSymbol(Session& s, const SymbolChangeInput& in, Prompter& p) {
    AdjustmentResult res;
    if (in.old_symbol.empty() || in.new_symbol.empty()) {
        p.validate("Symbol is Missing!");
        return res;
    }
    Run r;
    r.kind = "SYMCHG";
    r.table = in.custodian ? "FOCTRNMAST" : "FOTRNMAST";
    r.exchange = in.exchange;
    r.symbol = in.old_symbol;
    r.new_symbol = in.new_symbol;
    r.eff = date_of(in.effective_date);
    r.ex = date_of(in.ex_date);
    auto& con = s.db();
    // Checked before the transaction opens. Any price row of the effective date and exchange whose
    // contname contains the old symbol as a substring is enough.
    bool priced = con.exec(fmt::format("SELECT EXISTS (SELECT 1 FROM {} WHERE wdate = $1 AND exchange = $2 "
                                       "AND strpos(contname, $3) > 0)",
                                       s.table("FODAILYPRICE")),
                           {r.eff, r.exchange, r.symbol})
                      .value<bool>();
    if (!priced) {
        p.validate("Closing Rates are Missing!");
        return res;
    }
    if (!in.cancel) {
        if (!read_factors(r, in.price_op, in.qty_op, in.price_factor, in.qty_factor, p)) return res;
        // Both lots stay 1, so quantity uses qty op y rather than the lot formula.
        r.l1 = r.l2 = "1";
    }
    db::Transaction tx(con);
    claim_run(s, "position and contract change");
    res.deleted = delete_earlier_runs(s, r);
    if (in.cancel) {
        tx.commit();
        res.done = true;
        p.message("Contract Adjustment Successfully Cancelled!");
        return res;
    }
    auto made = close_and_reopen(s, r);
    made.deleted = res.deleted;
    res = made;
    // Closing rows carry the clearing-member mark when the exchange books no
    // clearing contra rows.
    auto flag = con.exec(r.exchange == "NFO"
                             ? "SELECT COALESCE(not_cr_contra_fo, 'N'), focmid FROM " + s.table("PARA") + " LIMIT 1"
                             : "SELECT COALESCE(not_cr_contra_fo, 'N'), focmid FROM " + s.table("PARA_FIXES") +
                                   " WHERE exchange = $1 LIMIT 1",
                         r.exchange == "NFO" ? std::vector<db::Param>{} : std::vector<db::Param>{r.exchange});
    // Only when not_cr_contra_fo is Y do this run's rows dated the effective date, its closing
    // rows, get focmid in remarkpro. NFO reads PARA; other exchanges read their own PARA_FIXES
    // row.
    if (auto row = flag.optional_row(); row && (*row)[0].text() == "Y")
        con.exec(fmt::format("UPDATE {} SET remarkpro = $1 WHERE ca_run_id = $2 AND trade_date = $3",
                             s.table(r.table)),
                 {(*row)[1].text(), res.run_id, r.eff});
    tx.commit();
    res.done = true;
    p.message("Contract Adjustment Completed Successfully");
    return res;
}

std::vector<db::Date> SymbolExpiries(Session& s, std::string_view symbol, const db::Date& from) {
    std::vector<db::Date> out;
    for (auto r : s.db().exec(fmt::format("SELECT DISTINCT expirydate FROM {} WHERE symbol = $1 AND expirydate >= $2 "
                                          "ORDER BY expirydate",
                                          s.table("FOTRNMAST_SUMM")),
                              {symbol, from}))
        out.push_back(r[0].as<db::Date>());
    return out;
}

std::vector<std::string> ContractSymbols(Session& s) {
    std::vector<std::string> out;
    for (auto r : s.db().exec("SELECT DISTINCT symbol FROM " + s.table("CONTRACTS") +
                              " WHERE symbol IS NOT NULL ORDER BY symbol"))
        out.push_back(r[0].text());
    return out;
}

}  // namespace tarvex::contracts
