// Price files of the commodity exchanges (MCX, NCDEX, BSE and NSE commodity
// segments) and the ICEX rate file. One frame serves all five: the file
// check, the delete-only run, the first line's date (and exchange) check,
// the re-import question asked before anything changes, then one
// transaction that replaces the day's rows of the exchange, applies the
// Saturday rule, writes the underlying prices of the futures expiring that
// day and marks the nearest expiries.
#include "common/db/primitives.h"
#include "masters/prices/price_import.h"

#include <chrono>
#include <fmt/format.h>

namespace tarvex::prices {

namespace {

// Describes one exchange's file for run_commodity. Field numbers are 1-based positions in the
// split_plain fields of a line.
struct CommodityLayout {
    std::string exchange;
    bool file_name_only = false;   // only an empty name is refused first ("Specify the file to import.")
    bool needs_futcom = false;     // field 2 of the first line must be FUTCOM
    // These six have no defaults, so every reader sets all of them in its initializer.
    int type_field, symbol_field, expiry_field, strike_field, option_field, close_field;
    bool blank_strike_is_zero = true;
    // The types written; empty: every line.
    std::vector<std::string> types;
    bool ncom_types = false;       // first three characters and "COM"
    std::string empty_option;      // what an empty option type becomes
    bool ff_to_fx = false;
    bool saturday_rule = false;
    std::string near_code;         // empty: no near-expiry step
    bool symbols_before_saturday = false;
    // The first line's date: characters cut from field 1 (day, month, year
    // starts and lengths), or the field read whole.
    bool cut_date = false;
    int day_at = 0, mon_at = 0, year_at = 0;
};

std::optional<db::Date> read_any_date(std::string_view text) { return parse_any_date(trim(text)); }

// For a cut date, the day, month and year are joined with hyphens and read as DD-MON-YYYY. The MCX
// layout, for example, reads characters 0-1, 2-4 and 5-8. Only the year's end is checked against
// the length, because it is the farthest cut in both shown layouts.
std::optional<db::Date> line_date(std::string_view f1, const CommodityLayout& L) {
    if (!L.cut_date) return read_any_date(f1);
    if (f1.size() < size_t(L.year_at + 4)) return std::nullopt;
    std::string t = std::string(f1.substr(size_t(L.day_at), 2)) + "-" + std::string(f1.substr(size_t(L.mon_at), 3)) +
                    "-" + std::string(f1.substr(size_t(L.year_at), 4));
    return parse_file_date(t, "DD-MON-YYYY");
}

std::string without_hyphens(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '-') out.push_back(c);
    return out;
}

bool is_saturday(const db::Date& d) {
    return std::chrono::weekday(std::chrono::sys_days(d)) == std::chrono::Saturday;
}

// Both deletes share one transaction and add up into one count. Only a count of zero shows a
// message here.
ImportResult delete_only(Session& s, const db::Date& d, std::string_view exchange, Prompter& p) {
    db::Transaction t(s.db());
    long long n = delete_daily_prices(s, d, exchange);
    n += delete_symbol_prices(s, d, symbol_price_code(exchange));
    t.commit();
    if (n == 0)
        return finish(p, ImportOutcome::NothingDeleted, MsgKind::Message,
                      fmt::format("No closing prices of {} for {} to delete", format_date(d), exchange));
    ImportResult r;
    r.outcome = ImportOutcome::Deleted;
    r.records = n;
    return r;
}

bool day_has_prices(Session& s, const db::Date& d, std::string_view exchange) {
    return !s.db()
                .exec("SELECT 1 FROM " + s.table("FODAILYPRICE") +
                          " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2 LIMIT 1",
                      {d, exchange})
                .empty();
}

// On the Saturday, every contract of the exchange's latest earlier priced day that has no Saturday
// row yet gets that day's row copied with the same price. Because it runs after the file's rows
// are inserted, rows from the file win.
void saturday_rule(Session& s, const db::Date& d, std::string_view exchange) {
    const auto t = s.table("FODAILYPRICE");
    s.db().exec("INSERT INTO " + t +
                    " (wdate, contname, closprice, expirydate, optiontype, exchange, strikeprice, sym) "
                    "SELECT $1, contname, closprice, expirydate, optiontype, exchange, strikeprice, sym FROM " + t +
                    " p WHERE p.exchange = $2 AND p.wdate = (SELECT MAX(wdate) FROM " + t +
                    " WHERE exchange = $2 AND wdate < $1) AND NOT EXISTS (SELECT 1 FROM " + t +
                    " q WHERE q.exchange = $2 AND q.wdate = $1 AND q.contname = p.contname)",
                {d, exchange});
}

// Asks the re-import question when the day has rows; false when declined.
bool reimport_allowed(Session& s, const db::Date& d, std::string_view exchange, Prompter& p) {
    // The question is asked only when the day already has rows under this exchange, a null
    // exchange counting as NFO.
    return !day_has_prices(s, d, exchange) || p.confirm("Rates Already Imported! Want to Reimport?");
}

ImportResult run_commodity(Session& s, const CommodityImportInput& in, const CommodityLayout& L, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    // Only layouts with file_name_only give the early message for an empty name. The others reach
    // read_price_file's refusal, and a delete-only run skips both.
    if (!in.delete_only) {
        if (L.file_name_only && trim(in.file).empty())
            return finish(p, ImportOutcome::Refused, MsgKind::Message, "Specify the file to import.");
    }
    if (in.delete_only) return delete_only(s, trade, L.exchange, p);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Missing or Invalid File!");

    // Field 1 of the first line must give the trade date in the layout's form, and NCDEX also
    // needs FUTCOM in field 2. Both checks come before any line is parsed.
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    auto f1 = split_plain(first);
    auto d1 = line_date(f1[0], L);
    if (!d1 || *d1 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Error, "File doesn't Belong to Given Date");
    if (L.needs_futcom && (f1.size() < 2 || f1[1] != "FUTCOM"))
        return finish(p, ImportOutcome::Refused, MsgKind::Error, "File doesn't Belong to Given Exchange");

    std::vector<PriceRow> rows;
    Rejects rejects;
    // The highest field number the layout reads: 25 for NCDEX, 26 for NCOM, 15 for MCX and BCOM.
    const int need = std::max({L.type_field, L.symbol_field, L.expiry_field, L.strike_field, L.option_field,
                               L.close_field});
    for (size_t i = 0; i < file->lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_plain(text);
        if (f.size() < size_t(need)) {
            rejects.add(n, fmt::format("{} fields where the layout needs {}", f.size(), need), text);
            continue;
        }
        auto field = [&](int k) { return f[size_t(k - 1)]; };
        std::string type(trim(field(L.type_field)));
        // The NCOM type keeps its first three characters and adds COM, so FUTXYZ becomes FUTCOM.
        if (L.ncom_types) type = std::string(trim(type.substr(0, 3))) + "COM";
        // A line whose type is not listed is skipped, not rejected, before its date is even read.
        if (!L.types.empty() && std::find(L.types.begin(), L.types.end(), type) == L.types.end()) continue;
        auto wdate = line_date(field(1), L);
        if (!wdate) {
            rejects.add(n, fmt::format("trade date \"{}\" is not a date", field(1)), text);
            continue;
        }
        if (*wdate != trade) {
            rejects.add(n, fmt::format("trade date {} is not the import's date {}", format_date(*wdate),
                                       format_date(trade)),
                        text);
            continue;
        }
        auto expiry = read_any_date(field(L.expiry_field));
        if (!expiry) {
            rejects.add(n, fmt::format("expiry date \"{}\" is not a date", field(L.expiry_field)), text);
            continue;
        }
        auto close = number_text(field(L.close_field));
        if (!close) {
            rejects.add(n, fmt::format("closing price \"{}\" is not a number", trim(field(L.close_field))), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = *wdate;
        r.expiry = expiry;
        r.closprice = *close;
        auto strike_text = trim(field(L.strike_field));
        if (strike_text.empty()) {
            r.strike = L.blank_strike_is_zero ? "0" : "";
        } else if (auto k = number_text(strike_text)) {
            r.strike = *k;
        } else {
            rejects.add(n, fmt::format("strike price \"{}\" is not a number", strike_text), text);
            continue;
        }
        std::string opt(field(L.option_field));
        // FF becomes FX first, and only then does an empty type take empty_option. MCX stores an
        // empty type as FF, while BCOM stores both FF and empty as FX.
        if (L.ff_to_fx && trim(opt) == "FF") opt = "FX";
        if (trim(opt).empty() && !L.empty_option.empty()) opt = L.empty_option;
        r.opttype = std::string(trim(opt));
        r.sym = std::string(trim(field(L.symbol_field)));
        // The name uses the expiry text as written in the file, hyphens removed, and not the
        // parsed date.
        r.contname = type + r.sym + without_hyphens(trim(field(L.expiry_field)));
        rows.push_back(std::move(r));
    }
    // Any reject aborts before the re-import question, so a bad file changes nothing and asks
    // nothing.
    reject_repeated_contracts(rows, rejects);
    if (!rejects.empty()) return aborted(p, rejects);
    if (!reimport_allowed(s, trade, L.exchange, p)) {
        ImportResult r;
        r.outcome = ImportOutcome::Declined;
        return r;
    }

    const std::string code = symbol_price_code(L.exchange);
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, L.exchange);
    delete_symbol_prices(s, trade, code);
    stage_prices(s, rows);
    long long written = insert_staged_prices(s, L.exchange);
    // NCDEX writes the expiring futures' prices before the Saturday copy; every other layout
    // writes them after it.
    if (L.symbols_before_saturday) insert_expiring_prices(s, trade, L.exchange, code, ExpiringRows::FuturesByName);
    if (L.saturday_rule && is_saturday(trade)) saturday_rule(s, trade, L.exchange);
    if (!L.symbols_before_saturday) insert_expiring_prices(s, trade, L.exchange, code, ExpiringRows::FuturesByName);
    if (!L.near_code.empty()) set_near_expiry_flag(s, trade, L.exchange, L.near_code);
    t.commit();
    ImportResult r;
    r.outcome = ImportOutcome::Imported;
    // records counts only the rows inserted from the stage, not the Saturday copies.
    r.records = written;
    return r;
}

}  // namespace

// MCX: three types are written, an empty option type is stored as FF, the Saturday rule applies,
// and the near expiry is flagged as FF.
ImportResult ImportMcxClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p) {
    CommodityLayout L{.exchange = "MCXCO", .type_field = 5, .symbol_field = 6, .expiry_field = 7,
                      .strike_field = 9, .option_field = 10, .close_field = 15};
    L.types = {"FUTCOM", "OPTFUT", "FUTIDX"};
    L.empty_option = "FF";
    L.saturday_rule = true;
    L.near_code = "FF";
    L.cut_date = true;
    L.day_at = 0, L.mon_at = 2, L.year_at = 5;
    return run_commodity(s, in, L, p);
}

// NCDEX: the first line needs FUTCOM, every type is written, and a blank strike stays empty.
ImportResult ImportNcdexClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p) {
    CommodityLayout L{.exchange = "NCDEX", .file_name_only = true, .needs_futcom = true, .type_field = 2,
                      .symbol_field = 3, .expiry_field = 4, .strike_field = 5, .option_field = 6,
                      .close_field = 25};
    L.blank_strike_is_zero = false;
    L.saturday_rule = true;
    L.near_code = "FF";
    L.symbols_before_saturday = true;
    return run_commodity(s, in, L, p);
}

// BCOM: only option types are written, as FX, and there is no near-expiry step.
ImportResult ImportBcomClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p) {
    CommodityLayout L{.exchange = "BCOM", .type_field = 5, .symbol_field = 6, .expiry_field = 7,
                      .strike_field = 9, .option_field = 10, .close_field = 15};
    L.types = {"OPTFUT", "OPTCOM"};
    L.empty_option = "FX";
    L.ff_to_fx = true;
    L.saturday_rule = true;
    L.cut_date = true;
    L.day_at = 0, L.mon_at = 3, L.year_at = 7;
    return run_commodity(s, in, L, p);
}

// NCOM: no Saturday rule, and the near expiry is flagged as FX.
ImportResult ImportNcomClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p) {
    CommodityLayout L{.exchange = "NCOM", .file_name_only = true, .type_field = 2, .symbol_field = 3,
                      .expiry_field = 4, .strike_field = 5, .option_field = 6, .close_field = 26};
    L.blank_strike_is_zero = false;
    L.ncom_types = true;
    L.ff_to_fx = true;
    L.near_code = "FX";
    return run_commodity(s, in, L, p);
}

// ICEX has a frame of its own. The exchange defaults to ICEX, and the second line is the first one
// checked. Its fourth field must contain EXCH and its first field must be the trade date as
// DDMMYYYY.
ImportResult ImportIcexClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    const std::string exchange = in.exchange.empty() ? std::string("ICEX") : in.exchange;
    if (in.delete_only) return delete_only(s, trade, exchange, p);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "Missing or Invalid File!");
    if (file->lines.size() < 2)
        return finish(p, ImportOutcome::Refused, MsgKind::Error, "Not a Valid ICEX Rate File");
    auto f2 = split_plain(file->lines[1]);
    if (f2.size() < 4 || upper(trim(f2[3])).find("EXCH") == std::string::npos)
        return finish(p, ImportOutcome::Refused, MsgKind::Error, "Not a Valid ICEX Rate File");
    auto d2 = parse_file_date(f2[0], "DDMMYYYY");
    if (!d2 || *d2 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Error, "File doesn't Belong to Given Date");

    std::vector<PriceRow> rows;
    Rejects rejects;
    for (size_t i = 1; i < file->lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_plain(text);
        if (f.size() < 17) {
            rejects.add(n, fmt::format("{} fields where the layout needs 17", f.size()), text);
            continue;
        }
        auto wdate = parse_file_date(f[0], "DDMMYYYY");
        // A bad date and a mismatched date give the same reject.
        if (!wdate || *wdate != trade) {
            rejects.add(n, fmt::format("trade date \"{}\" is not the import's date {}", f[0], format_date(trade)),
                        text);
            continue;
        }
        auto close = number_text(f[16]);
        if (!close) {
            rejects.add(n, fmt::format("closing price \"{}\" is not a number", trim(f[16])), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = *wdate;
        r.closprice = *close;
        // Only the date, the id and the price are read; expiry, strike and option type come from
        // the contract master.
        r.symbol = upper(trim(f[3]));  // the exchange's contract id
        rows.push_back(std::move(r));
    }
    if (!rejects.empty()) return aborted(p, rejects);
    if (!reimport_allowed(s, trade, exchange, p)) {
        ImportResult r;
        r.outcome = ImportOutcome::Declined;
        return r;
    }
    const std::string code = symbol_price_code(exchange);
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, exchange);
    delete_symbol_prices(s, trade, code);
    stage_prices(s, rows);
    // A line names its contract by the exchange's id; lines whose contract
    // the master lacks are left out.
    long long written =
        s.db()
            .exec("INSERT INTO " + s.table("FODAILYPRICE") +
                      " (wdate, contname, closprice, expirydate, optiontype, exchange, strikeprice, sym) "
                      "SELECT wdate, contname, closprice, expirydate, 'FF', $1, 0, csym FROM (SELECT DISTINCT ON "
                      "(contname) * FROM (SELECT DISTINCT ON (st.line_no) st.line_no, st.wdate, c.contname, "
                      "st.closprice, c.expirydate, c.symbol csym FROM pg_temp.price_stage st JOIN " +
                      s.table("CONTRACTS") +
                      " c ON c.uniqueid = st.symbol AND c.exchange = $1 ORDER BY st.line_no, c.contname) x "
                      "ORDER BY contname, line_no) y ORDER BY line_no",
                  {exchange})
            .affected();
    insert_expiring_prices(s, trade, exchange, code, ExpiringRows::Any);
    t.commit();
    ImportResult r;
    r.outcome = ImportOutcome::Imported;
    r.records = written;
    // The difference counts every staged line that was not written, whichever step of the query
    // dropped it.
    if (written < static_cast<long long>(rows.size()))
        r.message = fmt::format("{} lines name a contract that the contract master lacks for {}",
                                rows.size() - size_t(written), exchange);
    return r;
}

}  // namespace tarvex::prices
