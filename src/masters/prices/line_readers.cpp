// Line-by-line readers of the F&O and cash markets: the MD file of the F&O
// market, the PS03 position file, the cash market's CN and MD files, the
// CSV files of NSE, BSE and MCX-SX, and the copy of the day's expiring
// futures prices into the underlying prices.
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_import.h"

#include <fmt/format.h>
#include <map>
#include <set>

namespace tarvex::prices {

namespace {

std::optional<db::Date> any_date(std::string_view text) { return parse_any_date(text); }

// Keeps the first five characters of the contract-name date form; CSVFile_Import compares them
// with characters 3–7 of the upper-cased file name.
std::string ddmon_upper(const db::Date& d) { return contracts::FormatDdMonYyyy(d).substr(0, 5); }

// Returned when the operator answers no to the re-import question, before anything is deleted; all
// other result fields keep their defaults.
ImportResult declined() {
    ImportResult r;
    r.outcome = ImportOutcome::Declined;
    return r;
}

// Only existence matters, hence LIMIT 1; a row stored with a null exchange counts as "NFO", so it
// blocks or prompts like an NFO row.
bool has_daily_prices(Session& s, const db::Date& d, std::string_view exchange) {
    return !s.db()
                .exec("SELECT 1 FROM " + s.table("FODAILYPRICE") +
                          " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2 LIMIT 1",
                      {d, exchange})
                .empty();
}

// The MD file of the F&O market: 2 instrument, 3 symbol, 4 expiry, 5 strike,
// 6 option type, 11 closing price.
std::vector<PriceRow> parse_md_fo(const PriceFile& f, const db::Date& trade, bool loader_layout, Rejects& rej) {
    // Two layouts share this loop. The loader layout splits with quotes, skips lines without an
    // expiry, reads "DD MON YYYY"-style expiries and rejects a bad strike. The plain layout splits
    // on commas and takes any leading number as the strike.
    std::vector<PriceRow> rows;
    for (size_t i = 0; i < f.lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = f.lines[i];
        if (trim(text).empty()) continue;
        // fl owns the quoted fields so the views in fv stay valid for the whole iteration; in the
        // plain layout fv views text directly and fl stays empty.
        auto fl = loader_layout ? split_quoted(text) : std::vector<std::string>();
        std::vector<std::string_view> fv;
        if (loader_layout) fv.assign(fl.begin(), fl.end());
        else fv = split_plain(text);
        // The closing price is field 11 (index 10), the highest one read, so eleven fields are the
        // minimum.
        if (fv.size() < 11) {
            rej.add(n, fmt::format("{} fields where the layout needs 11", fv.size()), text);
            continue;
        }
        auto exp_text = trim(fv[3]);
        // Only the loader layout skips a blank expiry; the plain layout goes on and rejects it
        // below.
        if (loader_layout && exp_text.empty()) continue;  // lines without an expiry are not prices
        // Spaces are dropped so that "27 MAR 2025" reads as "27MAR2025" in the DDMONYYYY form.
        std::string compact;
        for (char c : exp_text)
            if (c != ' ') compact.push_back(c);
        auto expiry = loader_layout ? parse_file_date(compact, "DDMONYYYY") : any_date(exp_text);
        // Falls back to any date form, using the text with its spaces kept.
        if (!expiry && loader_layout) expiry = any_date(exp_text);
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", exp_text), text);
            continue;
        }
        auto close = number_text(fv[10]);
        if (!close) {
            rej.add(n, fmt::format("closing price \"{}\" is not a number", trim(fv[10])), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        r.closprice = *close;
        std::string type(trim(fv[1]));
        if (loader_layout) {
            auto k = trim(fv[4]);
            // An empty strike becomes "0"; a non-numeric one rejects the line, unlike the plain
            // layout below, which never rejects a strike.
            if (k.empty()) r.strike = "0";
            else if (auto kn = number_text(k)) r.strike = *kn;
            else {
                rej.add(n, fmt::format("strike price \"{}\" is not a number", k), text);
                continue;
            }
            // FUTIDX lines always get "FX" whatever field 6 holds; every other type keeps the
            // file's option type.
            r.opttype = type == "FUTIDX" ? "FX" : std::string(trim(fv[5]));
        } else {
            r.strike = leading_number(fv[4]);
            r.opttype = std::string(trim(fv[5]));
        }
        r.contname = contracts::ContractName(type, trim(fv[2]), *expiry);
        rows.push_back(std::move(r));
    }
    // Runs over the whole parsed set after the loop, so its rejects join those of single lines,
    // and md_fo aborts on either.
    reject_repeated_contracts(rows, rej);
    return rows;
}

// Refuses a missing file or, in the plain layout, a file named for another day. Any reject aborts
// before the database is touched. The day's prices of the exchange are then deleted, staged and
// inserted inside one transaction.
ImportResult md_fo(Session& s, const PriceImportInput& in, Prompter& p, bool loader_layout) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate,
                      loader_layout ? "File Name is Missing or Invalid!" : "Not a Valid File Name");
    // With the plain layout the file name must start with the day and month: characters 1–2 and
    // 4–5 of format_date(trade), e.g. "0503" if that gave "05-03-2025".
    if (!loader_layout && file->name.substr(0, 4) != format_date(trade).substr(0, 2) + format_date(trade).substr(3, 2))
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Does not Belong to given Date!");
    Rejects rej;
    auto rows = parse_md_fo(*file, trade, loader_layout, rej);
    if (!rej.empty()) return aborted(p, rej);
    // Without this check an empty file would delete the day's prices and insert nothing.
    if (rows.empty())
        return finish(p, ImportOutcome::Refused, MsgKind::Validate,
                      "The file holds no closing price; the day's prices are kept");
    // Delete, staging and insert share one transaction that is committed only after the insert.
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, in.exchange);
    stage_prices(s, rows);
    long long n = insert_staged_prices(s, in.exchange);
    t.commit();
    return imported(p, false, "Closing Price Successfully Imported", n);
}

}  // namespace

// The plain comma-split layout with the file-name date check.
ImportResult mdmktimport(Session& s, const PriceImportInput& in, Prompter& p) { return md_fo(s, in, p, false); }
// The quoted loader layout, which has no file-name check.
ImportResult mdmktimport_New(Session& s, const PriceImportInput& in, Prompter& p) { return md_fo(s, in, p, true); }

// Reads only futures lines of the PS03 file; the first field of the first line must be the trade
// date. A contract's name is built here from fields 9 and 10 and the expiry, not by ContractName.
ImportResult ps03import(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Missing or Invalid File Name!");
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    auto d1 = any_date(trim(split_plain(first)[0]));
    if (!d1 || *d1 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Does not Belong to Given Date!");
    std::vector<PriceRow> rows;
    std::set<std::string> seen;
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_plain(text);
        // Lines with under nine fields or whose field 9 does not start with "FUT" are skipped, not
        // rejected; the 33-field rule applies only to futures lines.
        if (f.size() < 9 || !f[8].starts_with("FUT")) continue;
        if (f.size() < 33) {
            rej.add(n, fmt::format("{} fields where the layout needs 33", f.size()), text);
            continue;
        }
        auto exp_text = trim(f[10]);
        auto expiry = any_date(exp_text);
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", exp_text), text);
            continue;
        }
        // Hyphens are removed from the expiry text, so "27-MAR-2025" ends the name as "27MAR2025".
        std::string compact;
        for (char c : exp_text)
            if (c != '-') compact.push_back(c);
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.contname = std::string(trim(f[8])) + std::string(trim(f[9])) + compact;
        // Unlike reject_repeated_contracts, a repeat is dropped silently.
        if (!seen.insert(r.contname).second) continue;  // a contract takes the price of its first line
        r.expiry = expiry;
        r.strike = "0";
        // The price is field 33; leading_number is used, so no price text is rejected here.
        r.closprice = leading_number(f[32]);
        rows.push_back(std::move(r));
    }
    if (!rej.empty()) return aborted(p, rej);
    db::Transaction t(s.db());
    // Only names starting "FUT" are deleted, so the day's options of the exchange stay as they
    // were.
    s.db().exec("DELETE FROM " + s.table("FODAILYPRICE") +
                    " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2 AND contname LIKE 'FUT%'",
                {trade, in.exchange});
    stage_prices(s, rows);
    long long n = insert_staged_prices(s, in.exchange);
    t.commit();
    return imported(p, false, "File Imported Successfully!", n);
}

// The first field of the first line must equal dd_mon_yyyy(trade), compared upper-cased so case
// differences pass; each line's own date is then checked too. The symbol is field 3, the price
// field 20.
ImportResult cncashimport(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Not a Valid File Name");
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    if (upper(trim(split_plain(first)[0])) != upper(dd_mon_yyyy(trade)))
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Dosn't Belongs To Given Date");
    const std::string code = symbol_price_code(in.exchange);
    std::vector<SymbolPrice> rows;
    std::set<std::string> seen;
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_plain(text);
        if (f.size() < 20) {
            rej.add(n, fmt::format("{} fields where the layout needs 20", f.size()), text);
            continue;
        }
        auto d = any_date(trim(f[0]));
        if (!d || *d != trade) {
            rej.add(n, fmt::format("trade date \"{}\" is not the import's date {}", f[0], format_date(trade)), text);
            continue;
        }
        std::string symbol(trim(f[2]));
        // A repeated symbol keeps its first line's price without a reject, unlike mdcashimport.
        if (!seen.insert(symbol).second) continue;  // a symbol takes the price of its first line
        rows.push_back({trade, symbol, leading_number(f[19]), code});
    }
    if (!rej.empty()) return aborted(p, rej);
    db::Transaction t(s.db());
    // The day's symbol prices under this exchange's code are replaced inside one transaction.
    delete_symbol_prices(s, trade, code);
    long long n = insert_symbol_prices(s, rows);
    t.commit();
    return imported(p, in.TimerImportMode, "Closing Price Successfully Imported", n);
}

// Reads only lines whose fields 1 and 3 are "NORMAL" and "EQ"; the file carries no date check.
// Symbol is field 2, price field 8. Prices are stored under the code for "NFO" whatever exchange
// the input names.
ImportResult mdcashimport(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing!");
    const std::string code = symbol_price_code("NFO");
    std::vector<SymbolPrice> rows;
    std::set<std::string> seen;
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        auto f = split_plain(file->lines[i]);
        // Lines with fewer than three fields, or of another series, are skipped before the
        // eight-field rule applies.
        if (f.size() < 3 || trim(f[0]) != "NORMAL" || trim(f[2]) != "EQ") continue;
        if (f.size() < 8) {
            rej.add(long(i) + 1, fmt::format("{} fields where the layout needs 8", f.size()), file->lines[i]);
            continue;
        }
        std::string symbol(trim(f[1]));
        // A repeated symbol rejects the line, so the whole import aborts.
        if (!seen.insert(symbol).second) {
            rej.add(long(i) + 1, fmt::format("the symbol {} stands on an earlier line already", symbol),
                    file->lines[i]);
            continue;
        }
        rows.push_back({trade, symbol, leading_number(trim(f[7])), code});
    }
    if (!rej.empty()) return aborted(p, rej);
    db::Transaction t(s.db());
    delete_symbol_prices(s, trade, "");
    insert_symbol_prices(s, rows);
    // Underlyings of trades expiring today that the file does not price are
    // listed for the operator, never given a price of 0.
    auto missing = s.db().exec("SELECT DISTINCT symbol FROM " + s.table("FOTRNMAST") +
                                   " t WHERE expirydate = $1 AND symbol IS NOT NULL AND NOT EXISTS (SELECT 1 FROM " +
                                   s.table("FOSYMBOLCLOSPRICE") + " c WHERE c.wdate = $1 AND c.symbol = t.symbol) "
                                   "ORDER BY symbol",
                               {trade});
    // Removes the day's symbol prices, of every exchange, whose symbol stands in no contract; null
    // symbols are kept out of the subquery because NOT IN against a list holding a null matches no
    // row, which would delete nothing.
    s.db().exec("DELETE FROM " + s.table("FOSYMBOLCLOSPRICE") + " WHERE wdate = $1 AND symbol NOT IN (SELECT symbol "
                "FROM " + s.table("CONTRACTS") + " WHERE symbol IS NOT NULL)",
                {trade});
    t.commit();
    std::string text = "Closing Rate File Successfully Imported";
    if (!missing.empty()) {
        text += "\n\nNo closing price for these underlyings of trades expiring today:";
        for (auto row : missing) text += " " + row[0].text();
    }
    // The record count is the number of file lines, skipped lines included, not the number of
    // prices stored.
    return imported(p, false, text, long(file->lines.size()));
}

// Replaces the day's underlying prices under the exchange's code with the closing prices of the
// futures expiring that day. A stored row with a null exchange counts as "N" in the existence
// check. It reports futures that had no price, so their underlyings got none.
ImportResult SaveExpiryClosingPrices(Session& s, std::string_view trade_date, std::string_view exchange,
                                     Prompter& p) {
    const auto trade = ParseDate(trade_date);
    const std::string code = symbol_price_code(exchange);
    bool existing = !s.db()
                         .exec("SELECT 1 FROM " + s.table("FOSYMBOLCLOSPRICE") +
                                   " WHERE wdate = $1 AND COALESCE(exchange, 'N') = $2 LIMIT 1",
                               {trade, code})
                         .empty();
    // Saying no returns before the transaction starts, so nothing is deleted.
    if (existing && !p.confirm("Closing Rates Already imported for this date! Want to ReImport?")) return declined();
    db::Transaction t(s.db());
    delete_symbol_prices(s, trade, code);
    long long n = insert_expiring_prices(s, trade, exchange, code, ExpiringRows::ZeroStrike);
    // The name part between the first six and the last nine characters is listed for each expiring
    // zero-strike contract of the day without a closing price.
    auto unpriced = s.db().exec("SELECT DISTINCT substr(contname, 7, length(contname) - 15) FROM " +
                                    s.table("FODAILYPRICE") + " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2 "
                                    "AND expirydate = wdate AND COALESCE(strikeprice, 0) = 0 AND closprice IS NULL "
                                    "ORDER BY 1",
                                {trade, exchange});
    t.commit();
    ImportResult r;
    r.outcome = ImportOutcome::Imported;
    r.records = n;
    if (!unpriced.empty()) {
        r.message = "These expiring futures have no closing price, so their underlyings got none:";
        for (auto row : unpriced) r.message += " " + row[0].text();
        // The list is both kept in the result and shown to the operator; the records count stays
        // whatever the insert returned.
        p.validate(r.message);
    }
    return r;
}

namespace {

// Field numbers are 1-based; parse_csv requires as many fields as the largest of the six.
struct CsvLayout {
    int type = 0, symbol = 0, expiry = 0, strike = 0, option = 0, close = 0;
    std::string expiry_form;
    bool bse_codes = false;   // two-letter codes to OPT/FUT + IDX/STK
    // When set, "XX" marks a future and an empty option type stays empty; when clear, an empty
    // option type marks a future.
    bool xx_is_future = false;
    // Lines whose type starts with neither "FUT" nor "OPT" are skipped without a reject.
    bool fut_opt_only = false;
    // Index of the first line read; 1 skips a heading line.
    size_t first_line = 0;
    int date_field = 0;       // a line's own date (0: none)
    std::string date_form;    // empty: any form of the date list
    // When set, expiry_form is ignored and any date form is accepted.
    bool any_expiry_form = false;
};

// The second character "O" gives OPT, anything else FUT; the first character "I" gives IDX,
// anything else STK. "IO" gives OPTIDX, "SF" FUTSTK, and an empty code FUTSTK.
std::string bse_type(std::string_view code) {
    std::string c(trim(code));
    std::string t = (c.size() > 1 && c[1] == 'O') ? "OPT" : "FUT";
    return t + ((!c.empty() && c[0] == 'I') ? "IDX" : "STK");
}

std::vector<PriceRow> parse_csv(const PriceFile& f, const db::Date& trade, const CsvLayout& L, Rejects& rej) {
    std::vector<PriceRow> rows;
    // The largest field number among the six; e.g. the NSE layout needs 9 because the closing
    // price is field 9.
    const int need = std::max({L.type, L.symbol, L.expiry, L.strike, L.option, L.close});
    for (size_t i = L.first_line; i < f.lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = f.lines[i];
        if (trim(text).empty()) continue;
        auto fv = split_plain(text);
        if (fv.size() < size_t(need)) {
            rej.add(n, fmt::format("{} fields where the layout needs {}", fv.size(), need), text);
            continue;
        }
        // Turns a 1-based field number into an index into the split line.
        auto field = [&](int k) { return fv[size_t(k - 1)]; };
        std::string type = L.bse_codes ? bse_type(field(L.type)) : std::string(trim(field(L.type)));
        // Skipping comes before the date check, so other instruments' lines are never rejected for
        // their date.
        if (L.fut_opt_only && !type.starts_with("FUT") && !type.starts_with("OPT")) continue;
        if (L.date_field) {
            auto text = upper(trim(field(L.date_field)));
            auto d = L.date_form.empty() ? any_date(text) : parse_file_date(text, L.date_form);
            if (!d || *d != trade) {
                rej.add(n, fmt::format("trade date \"{}\" is not the import's date {}", field(L.date_field),
                                       format_date(trade)),
                        text);
                continue;
            }
        }
        // The expiry is required on every read line; a missing one rejects the line.
        auto expiry = L.any_expiry_form ? any_date(trim(field(L.expiry)))
                                        : parse_file_date(trim(field(L.expiry)), L.expiry_form);
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", field(L.expiry)), text);
            continue;
        }
        auto close = number_text(field(L.close));
        if (!close) {
            rej.add(n, fmt::format("closing price \"{}\" is not a number", trim(field(L.close))), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        r.closprice = *close;
        // leading_number takes whatever number the strike field starts with, so the strike never
        // rejects a line.
        r.strike = leading_number(field(L.strike));
        std::string opt(trim(field(L.option)));
        // E.g. with xx_is_future an option type "XX" becomes "FX"; without it an empty option type
        // becomes "FX".
        if ((L.xx_is_future && opt == "XX") || (!L.xx_is_future && opt.empty())) opt = "FX";
        r.opttype = opt;
        r.symbol = std::string(trim(field(L.symbol)));
        r.contname = contracts::ContractName(type, r.symbol, *expiry);
        rows.push_back(std::move(r));
    }
    reject_repeated_contracts(rows, rej);
    return rows;
}

// The common run of the CSV readers after their date check: re-import
// question, then the day's prices of the exchange replaced by the file's.
ImportResult replace_with_csv(Session& s, const PriceImportInput& in, const db::Date& trade,
                              const std::vector<PriceRow>& rows, Prompter& p) {
    // The question is asked only when the day already has prices of the exchange; a no leaves them
    // untouched.
    if (has_daily_prices(s, trade, in.exchange) &&
        !p.confirm("Closing Rates Already imported for this date! Want to ReImport?"))
        return declined();
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, in.exchange);
    stage_prices(s, rows);
    long long n = insert_staged_prices(s, in.exchange);
    t.commit();
    return imported(p, false, "Closing Price Successfully Imported", n);
}

// The MCX-SX "MS" file: a heading line, then the trade date (as the
// workstation writes short dates) in column 1 of every line, instrument 3,
// symbol 4, expiry 5 (any date form), strike 6, option type 7, close 13.
// The symbol-price mode is not consulted: it always writes contract prices.
ImportResult CSVFile_Import_mcx_New(Session& s, const PriceImportInput& in, const PriceFile& file,
                                    const db::Date& trade, Prompter& p) {
    auto second = file.lines.size() > 1 ? file.lines[1] : std::string();
    auto d2 = any_date(upper(trim(split_plain(second)[0])));
    if (!d2 || *d2 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Dosn't Belongs To Given Date ");
    // first_line 1 skips the heading; date_field 1 checks every line's date, accepting any date
    // form since date_form stays empty.
    CsvLayout L{.type = 3, .symbol = 4, .expiry = 5, .strike = 6, .option = 7, .close = 13};
    L.any_expiry_form = true;
    L.fut_opt_only = true;
    L.first_line = 1;
    L.date_field = 1;
    Rejects rej;
    auto rows = parse_csv(file, trade, L, rej);
    if (!rej.empty()) return aborted(p, rej);
    return replace_with_csv(s, in, trade, rows, p);
}

}  // namespace

ImportResult CSVFile_Import(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Not a Valid File Name");
    // Names shorter than seven characters are refused before substr could cut short.
    if (file->name.size() < 7 || upper(file->name.substr(2, 5)) != ddmon_upper(trade))
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Does not Belong to given Date!");
    // No date_field is set, so lines are not date-checked one by one; the file name carries the
    // date.
    CsvLayout L{.type = 1, .symbol = 2, .expiry = 3, .strike = 4, .option = 5, .close = 9};
    L.expiry_form = "DD-MON-YYYY";
    L.xx_is_future = true;
    L.first_line = 1;
    Rejects rej;
    auto rows = parse_csv(*file, trade, L, rej);
    if (!rej.empty()) return aborted(p, rej);
    return replace_with_csv(s, in, trade, rows, p);
}

// The first field of the first line must be the trade date as "DD MON YYYY". Three paths follow:
// expiring closing prices from the stored contract prices, underlying prices from field 23
// ("Expiry Rate II"), or replacement of the day's contract prices.
ImportResult CSVFile_Import_bse(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Not a Valid File Name");
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    auto d1 = parse_file_date(upper(trim(split_plain(first)[0])), "DD MON YYYY");
    if (!d1 || *d1 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Dosn't Belongs To Given Date ");
    if (in.expiry_day_prices) {
        // Returns before the file is parsed; only a successful run gets this reader's message, a
        // declined one is passed on as it is.
        auto r = SaveExpiryClosingPrices(s, in.trade_date, in.exchange, p);
        if (r.outcome == ImportOutcome::Imported)
            return imported(p, false, "Expiry Date Closing Price Successfully Imported", r.records);
        return r;
    }
    // first_line stays 0 because the first line is a data line; its date is checked again through
    // date_field.
    CsvLayout L{.type = 5, .symbol = 7, .expiry = 8, .strike = 9, .option = 10, .close = 15};
    L.expiry_form = "DD-MON-YYYY";
    L.bse_codes = true;
    L.date_field = 1;
    L.date_form = "DD MON YYYY";
    Rejects rej;
    auto rows = parse_csv(*file, trade, L, rej);
    if (!in.expiry_rate_2) {
        if (!rej.empty()) return aborted(p, rej);
        return replace_with_csv(s, in, trade, rows, p);
    }
    // "Expiry Rate II": the underlying prices of the lines expiring today.
    const std::string code = symbol_price_code(in.exchange);
    std::vector<SymbolPrice> prices;
    std::set<std::pair<std::string, std::string>> seen;
    for (auto& r : rows) {
        if (*r.expiry != trade) continue;
        // r.line is the 1-based line number, hence the minus one to find the line again.
        auto fv = split_plain(file->lines[size_t(r.line - 1)]);
        if (fv.size() < 23) {
            rej.add(r.line, "the underlying's price (field 23) is missing", file->lines[size_t(r.line - 1)]);
            continue;
        }
        std::string price = leading_number(trim(fv[22]));
        // Pairs of symbol and price are deduplicated, so one symbol with two different prices
        // gives two entries.
        if (seen.insert({r.symbol, price}).second) prices.push_back({trade, r.symbol, price, code});
    }
    // rej still holds parse_csv's rejects, so they abort this path too, together with the missing
    // field-23 lines.
    if (!rej.empty()) return aborted(p, rej);
    if (has_daily_prices(s, trade, in.exchange) &&
        !p.confirm("Closing Rates Already imported for this date! Want to ReImport?"))
        return declined();
    db::Transaction t(s.db());
    // A price already stored for the symbol is not stored twice.
    insert_symbol_prices(s, prices, KeepExisting::SamePrice);
    t.commit();
    // As in mdcashimport, the record count is the file's line count.
    return imported(p, false, "Closing Price Successfully Imported", long(file->lines.size()));
}

ImportResult CSVFile_Import_mcx(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Not a Valid File Name");
    // A name starting "MS" uses the headed layout of CSVFile_Import_mcx_New; other files carry no
    // heading and their first line is data.
    if (file->name.starts_with("MS")) return CSVFile_Import_mcx_New(s, in, *file, trade, p);
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    auto d1 = parse_file_date(upper(trim(split_plain(first)[0])), "DDMONYYYY");
    if (!d1 || *d1 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Dosn't Belongs To Given Date ");
    CsvLayout L{.type = 5, .symbol = 6, .expiry = 7, .strike = 9, .option = 10, .close = 21};
    L.expiry_form = "DDMONYYYY";
    L.fut_opt_only = true;
    L.date_field = 1;
    L.date_form = "DDMONYYYY";
    Rejects rej;
    auto rows = parse_csv(*file, trade, L, rej);
    if (!rej.empty()) return aborted(p, rej);
    // Without the MFO option the day's contract prices are replaced, with the re-import question.
    if (!in.expiry_rate_mfo) return replace_with_csv(s, in, trade, rows, p);
    // "Expiry Rate For MFO": a symbol's price from its first line; symbols
    // already priced keep their price.
    const std::string code = symbol_price_code(in.exchange);
    std::vector<SymbolPrice> prices;
    std::set<std::string> seen;
    // Only the first line of each symbol counts, whatever its expiry; this path asks no re-import
    // question and deletes nothing.
    for (auto& r : rows)
        if (seen.insert(r.symbol).second) prices.push_back({trade, r.symbol, r.closprice, code});
    db::Transaction t(s.db());
    long long n = insert_symbol_prices(s, prices, KeepExisting::SameSymbol);
    t.commit();
    return imported(p, false, "Closing Price Successfully Imported", n);
}

}  // namespace tarvex::prices
