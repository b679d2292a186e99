/*
 * Backs two manual price grids: daily closing rates of one index in FODAILYPRICE, and expiry
 * prices of underlyings in FOSYMBOLCLOSPRICE. Each Show builds its grid from the stored rows of
 * the selection, or, when none are stored, from the contract master with zero prices. It can first
 * remove the stored rows after a confirmation, and the list it returns records the selection it
 * was built from. Each Update needs that list: it refuses a grid never shown or whose selection no
 * longer matches the boxes, checks every row, and only then replaces the selection's rows in one
 * transaction.
 */
#include "masters/prices/rate_entry.h"

#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_files.h"

#include <fmt/format.h>
#include <set>

namespace tarvex::prices {

namespace {

// $1 date, $2 index, $3 exchange, $4 symbol prefix (NULL: any). Prefixes are
// compared with starts_with, so a typed "%" or "_" is only a character.
constexpr const char* kDailySelection =
    "wdate = $1 AND starts_with(contname, $2::text) AND COALESCE(exchange, 'NFO') = $3::text "
    "AND ($4::text IS NULL OR starts_with(substr(contname, 7), $4::text))";

// $1 date, $2 short exchange code, $3 symbol (NULL: any).
constexpr const char* kExpirySelection =
    "wdate = $1 AND COALESCE(exchange, 'N') = $2::text AND ($3::text IS NULL OR symbol = $3::text)";

// Placeholders follow kDailySelection: date, index, exchange, then the trimmed symbol prefix.
// substr(contname, 7) starts at the seventh character, so the prefix is tested after the name's
// first six characters; an empty prefix matches every name, since starts_with is true for it.
std::vector<db::Param> daily_params(const db::Date& d, const DailyRateSelection& sel) {
    return {d, sel.index, sel.exchange, std::string(trim(sel.symbol))};
}

// The exchange becomes the short code that FOSYMBOLCLOSPRICE rows carry ("NFO" gives "N", "MCXCO"
// stays whole), to match COALESCE(exchange, 'N') in kExpirySelection.
std::vector<db::Param> expiry_params(const db::Date& d, const ExpiryPriceSelection& sel) {
    return {d, rate_entry_symbol_code(sel.exchange), std::string(trim(sel.symbol))};
}

// Given a selection constant and its parameters, this counts exactly the rows a DELETE with the
// same pair removes.
long long count_where(Session& s, std::string_view table, const char* where, const std::vector<db::Param>& params) {
    return s.db()
        .exec(fmt::format("SELECT count(*) FROM {} WHERE {}", s.table(table), where), params)
        .value<long long>();
}

// Asks, then removes the selection's stored rows in a transaction of its
// own; returns the rows removed (0 when declined or none was stored).
long long remove_confirmed(Session& s, std::string_view table, const char* where,
                           const std::vector<db::Param>& params, std::string_view what, Prompter& p) {
    // Counting first lets the question name the number, and no question is asked when none is
    // stored. The number returned is what the DELETE affected, and it is committed before the
    // caller reads the table again.
    long long n = count_where(s, table, where, params);
    if (n == 0 || !p.confirm(fmt::format("Remove the {} stored {}?", n, what))) return 0;
    db::Transaction t(s.db());
    n = s.db().exec(fmt::format("DELETE FROM {} WHERE {}", s.table(table), where), params).affected();
    t.commit();
    return n;
}

// At most 20 rejects are listed by grid row and reason; for example, 23 rejects give 20 lines and
// "... and 3 more".
void refuse_rows(Prompter& p, std::string_view head, const Rejects& r) {
    std::string text(head);
    for (size_t i = 0; i < r.lines.size() && i < 20; ++i)
        text += fmt::format("\nrow {}: {}", r.lines[i].line, r.lines[i].reason);
    if (r.lines.size() > 20) text += fmt::format("\n... and {} more", r.lines.size() - 20);
    p.validate(text);
}

// Shown when Update has no grid built by Show to write from; kSelectionChanged is shown when the
// boxes differ from the selection the grid was built from.
constexpr const char* kNothingToUpdate = "Nothing to Update! Show the rates first.";
constexpr const char* kSelectionChanged =
    "The selection was changed after Show! Press Show again before Update.";

}  // namespace

// NCDEX, MCXCO, BCOM and NCOM keep their full name, and any other exchange gets its first letter
// ("ICEX" gives "I", "BFO" gives "B"). An empty exchange gives an empty code, which
// UpdateExpiryPrices refuses.
std::string rate_entry_symbol_code(std::string_view exchange) {
    static const std::set<std::string, std::less<>> written_out = {"NCDEX", "MCXCO", "BCOM", "NCOM"};
    if (written_out.count(exchange)) return std::string(exchange);
    return std::string(exchange.substr(0, 1));
}

// The option type put on grid rows built from the contract master: "FF" for ICEX, NCDEX and MCXCO,
// and empty for every other exchange.
std::string rate_entry_option_type(std::string_view exchange) {
    return exchange == "ICEX" || exchange == "NCDEX" || exchange == "MCXCO" ? "FF" : "";
}

// Every non-null instrument type, in the order the query returns them, neither sorted nor
// de-duplicated.
std::vector<std::string> RateEntryIndexes(Session& s) {
    std::vector<std::string> out;
    for (auto r : s.db().exec("SELECT instrument_type FROM " + s.table("INSTRUMENTS") +
                              " WHERE instrument_type IS NOT NULL"))
        out.push_back(r[0].text());
    return out;
}

DailyRateList ShowDailyRates(Session& s, const DailyRateSelection& sel, bool remove_first, Prompter& p) {
    DailyRateList out;
    // Without an index the returned list stays unshown, so a following Update refuses it.
    if (sel.index.empty()) {
        p.validate("Index is Missing!");
        return out;
    }
    out.date = ParseDate(sel.trade_date);
    out.selection = sel;
    // The trimmed symbol is kept because UpdateDailyRates compares the boxes against it.
    out.selection.symbol = std::string(trim(sel.symbol));
    out.shown = true;
    const auto params = daily_params(out.date, sel);
    // Removal runs before the stored rows are read, so after a confirmed removal of every row the
    // grid comes from the contract master.
    if (remove_first)
        out.removed = remove_confirmed(
            s, "FODAILYPRICE", kDailySelection, params,
            fmt::format("closing rates of {}{} on {} ({})", sel.index,
                        out.selection.symbol.empty() ? "" : " " + out.selection.symbol + "*", format_date(out.date),
                        sel.exchange),
            p);
    // NULL prices and strikes read as 0 and are made canonical; a row with no expiry date takes
    // the one in its contract name.
    auto stored = s.db().exec(fmt::format("SELECT contname, expirydate, COALESCE(closprice, 0)::text, optiontype, "
                                          "COALESCE(strikeprice, 0)::text FROM {} WHERE {} ORDER BY contname",
                                          s.table("FODAILYPRICE"), kDailySelection),
                              params);
    if (!stored.empty()) {
        out.stored = true;
        for (auto r : stored) {
            auto name = r[0].text();
            auto expiry = r[1].opt<db::Date>();
            if (!expiry) expiry = contracts::ExpiryFromName(name);
            out.rows.push_back({contracts::SymbolFromName(name), expiry, canonical_number(r[2].text()), r[3].text(),
                                canonical_number(r[4].text())});
        }
        return out;
    }
    // With nothing stored, each distinct symbol and expiry on or after the date gives a row with
    // price 0 and strike 0. The same parameter list fits because $2 is compared here with
    // instrument_type, and out.stored stays false.
    const auto type = rate_entry_option_type(sel.exchange);
    for (auto r : s.db().exec(fmt::format("SELECT DISTINCT symbol, expirydate FROM {} WHERE expirydate >= $1 "
                                          "AND instrument_type = $2::text AND COALESCE(exchange, 'NFO') = $3::text "
                                          "AND ($4::text IS NULL OR starts_with(symbol, $4::text)) "
                                          "ORDER BY symbol, expirydate",
                                          s.table("CONTRACTS")),
                              params))
        out.rows.push_back({r[0].text(), r[1].as<db::Date>(), "0", type, "0"});
    return out;
}

bool UpdateDailyRates(Session& s, const DailyRateSelection& boxes, const DailyRateList& grid, Prompter& p) {
    if (boxes.index.empty()) {
        p.validate("Index is Missing!");
        return false;
    }
    if (!grid.shown || grid.rows.empty()) {
        p.validate(kNothingToUpdate);
        return false;
    }
    const auto& sel = grid.selection;
    // The delete below uses the grid's selection, so a change of date, index, exchange or trimmed
    // symbol since Show refuses the update rather than replacing rows other than those shown.
    if (ParseDate(boxes.trade_date) != grid.date || boxes.index != sel.index || boxes.exchange != sel.exchange ||
        trim(boxes.symbol) != sel.symbol) {
        p.validate(kSelectionChanged);
        return false;
    }
    std::vector<PriceRow> rows;
    Rejects rejects;
    for (size_t i = 0; i < grid.rows.size(); ++i) {
        const auto& g = grid.rows[i];
        const long n = long(i) + 1;
        const std::string symbol(trim(g.symbol));
        // With an empty prefix any non-blank symbol passes; otherwise the symbol must start with
        // the prefix, so its contract falls inside what the delete covers.
        if (symbol.empty() || !symbol.starts_with(sel.symbol)) {
            rejects.add(n, fmt::format("the symbol \"{}\" is not of the selection", symbol));
            continue;
        }
        if (!g.expiry) {
            rejects.add(n, fmt::format("{} has no expiry date", symbol));
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = grid.date;
        // The contract name is rebuilt from the index, the symbol and the expiry.
        r.contname = contracts::ContractName(sel.index, symbol, *g.expiry);
        r.expiry = g.expiry;
        // leading_number gives "0" for a field with no number, so a blank price is stored as 0,
        // not NULL.
        r.closprice = leading_number(g.closprice);
        r.strike = leading_number(g.strikeprice);
        r.opttype = std::string(trim(g.optiontype));
        // Column limits of the price table: 60 characters for the contract name and 10 for the
        // option type.
        if (r.contname.size() > 60 || r.opttype.size() > 10) {
            rejects.add(n, fmt::format("{} is longer than the price table holds", r.contname));
            continue;
        }
        rows.push_back(std::move(r));
    }
    // With any reject, including a repeated contract, nothing is written.
    reject_repeated_contracts(rows, rejects);
    if (!rejects.empty()) {
        refuse_rows(p, "Closing Rates not Updated:", rejects);
        return false;
    }
    // Delete, stage and insert run in one transaction, committed after all three; staging must
    // come first, because insert_staged_prices reads price_stage.
    db::Transaction t(s.db());
    s.db().exec(fmt::format("DELETE FROM {} WHERE {}", s.table("FODAILYPRICE"), kDailySelection),
                daily_params(grid.date, sel));
    stage_prices(s, rows);
    insert_staged_prices(s, sel.exchange);
    t.commit();
    p.message("Closing Rates Successfully Updated!");
    return true;
}

ExpiryPriceList ShowExpiryPrices(Session& s, const ExpiryPriceSelection& sel, bool remove_first, Prompter& p) {
    ExpiryPriceList out;
    // A blank expiry date leaves the list unshown, and the date is parsed only when it is not
    // blank.
    if (trim(sel.expiry_date).empty()) {
        p.validate("Enter Expiry Date!");
        return out;
    }
    out.date = ParseDate(sel.expiry_date);
    out.selection = sel;
    out.selection.symbol = std::string(trim(sel.symbol));
    out.shown = true;
    const auto params = expiry_params(out.date, sel);
    if (remove_first)
        out.removed = remove_confirmed(
            s, "FOSYMBOLCLOSPRICE", kExpirySelection, params,
            fmt::format("expiry prices{} of {} ({})",
                        out.selection.symbol.empty() ? "" : " of " + out.selection.symbol, format_date(out.date),
                        sel.exchange),
            p);
    // NULL prices read as 0.
    auto stored = s.db().exec(fmt::format("SELECT symbol, COALESCE(closprice, 0)::text FROM {} WHERE {} "
                                          "ORDER BY symbol",
                                          s.table("FOSYMBOLCLOSPRICE"), kExpirySelection),
                              params);
    if (!stored.empty()) {
        out.stored = true;
        for (auto r : stored) out.rows.push_back({r[0].text(), canonical_number(r[1].text())});
        return out;
    }
    // The contract master is read by the exchange as chosen, not its short
    // code; no expiry date narrows the list.
    for (auto r : s.db().exec(fmt::format("SELECT DISTINCT symbol FROM {} WHERE COALESCE(exchange, 'NFO') = $1::text "
                                          "AND symbol IS NOT NULL AND ($2::text IS NULL OR symbol = $2::text) "
                                          "ORDER BY symbol",
                                          s.table("CONTRACTS")),
                              {sel.exchange, out.selection.symbol}))
        out.rows.push_back({r[0].text(), "0"});
    return out;
}

bool UpdateExpiryPrices(Session& s, const ExpiryPriceSelection& boxes, const ExpiryPriceList& grid, Prompter& p) {
    if (trim(boxes.expiry_date).empty()) {
        p.validate("Enter Expiry Date!");
        return false;
    }
    const auto& sel = grid.selection;
    const auto code = rate_entry_symbol_code(sel.exchange);
    std::vector<SymbolPrice> rows;
    Rejects rejects;
    std::set<std::string> seen;
    for (size_t i = 0; i < grid.rows.size(); ++i) {
        const long n = long(i) + 1;
        const std::string symbol(trim(grid.rows[i].symbol));
        // Blank grid rows are skipped without a reject, so a cleared symbol simply drops out of
        // what is written.
        if (symbol.empty()) continue;
        // With a symbol selected, every row must carry exactly that symbol. A repeated symbol is
        // rejected on its later row, and the first one is kept.
        if (!sel.symbol.empty() && symbol != sel.symbol)
            rejects.add(n, fmt::format("the symbol \"{}\" is not of the selection", symbol));
        else if (symbol.size() > 30)
            rejects.add(n, fmt::format("the symbol \"{}\" is longer than 30 characters", symbol));
        else if (!seen.insert(symbol).second)
            rejects.add(n, fmt::format("the symbol {} stands on an earlier row already", symbol));
        else
            rows.push_back({grid.date, symbol, leading_number(grid.rows[i].closprice), code});
    }
    // Tested after the rows are built. A grid never shown, an exchange with no short code, or a
    // grid whose every row is blank refuses the update, so Update never only empties the
    // selection.
    if (!grid.shown || code.empty() || (rows.empty() && rejects.empty())) {
        p.validate(kNothingToUpdate);
        return false;
    }
    // As in UpdateDailyRates, the boxes must still match the shown selection that the delete uses.
    if (ParseDate(boxes.expiry_date) != grid.date || boxes.exchange != sel.exchange ||
        trim(boxes.symbol) != sel.symbol) {
        p.validate(kSelectionChanged);
        return false;
    }
    if (!rejects.empty()) {
        refuse_rows(p, "Expiry Rates not Updated:", rejects);
        return false;
    }
    // The selection's rows are deleted under the short code and the new rows inserted with
    // KeepExisting::No, both in one transaction.
    db::Transaction t(s.db());
    s.db().exec(fmt::format("DELETE FROM {} WHERE {}", s.table("FOSYMBOLCLOSPRICE"), kExpirySelection),
                expiry_params(grid.date, sel));
    insert_symbol_prices(s, rows);
    t.commit();
    p.message("Expiry Rates Successfully Updated!");
    return true;
}

}  // namespace tarvex::prices
