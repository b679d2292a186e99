// The EQD file, which adds NSE prices for the symbols the day has none of,
// and the clearing corporation's NCL file, which replaces an exchange's
// prices of the day with settlement prices and open interest. Both are
// comma-separated with optional double quotes; missing trailing fields are
// empty.
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_import.h"

#include <fmt/format.h>

namespace tarvex::prices {

namespace {

// A field that must be a number when given; empty gives `empty_as`.
bool number_or(std::string_view field, std::string_view what, std::string empty_as, std::string& out,
               Rejects& rej, long line, std::string_view text) {
    auto v = trim(field);
    if (v.empty()) {
        out = std::move(empty_as);
        return true;
    }
    auto n = number_text(v);
    if (!n) {
        rej.add(line, fmt::format("{} \"{}\" is not a number", what, v), text);
        return false;
    }
    out = *n;
    return true;
}

std::string eqd_instrument(std::string_view code) {
    if (code == "IF") return "FUTIDX";
    if (code == "SF") return "FUTSTK";
    if (code == "SO") return "OPTSTK";
    return "OPTIDX";
}

// Symbols the EQD file writes otherwise than the contract master.
std::string eqd_symbol(const std::string& s) {
    if (s == "GUJGAS") return "GUJGASLTD";
    if (s == "DEEPAKNI") return "DEEPAKNTR";
    if (s == "UNITDSPR") return "MCDOWELL-N";
    return s;
}

std::string ncl_instrument(std::string_view code) {
    if (code == "STF") return "FUTSTK";
    if (code == "IDF") return "FUTIDX";
    if (code == "IDO") return "OPTIDX";
    if (code == "FUO") return "OPTFUT";
    if (code == "COF") return "FUTCOM";
    return "OPTSTK";
}

}  // namespace

// EQD: 1 date, 3 instrument code, 4 symbol, 5 expiry, 6 strike, 7 option
// type, 8 closing price. Every line must carry the trade date. Rows whose
// symbol (as the file writes it or as the master does) has a price of the
// date under any exchange are left out; the others are stored as "NFO".
ImportResult EQD(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing or Invalid!");
    std::vector<PriceRow> rows;
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        const long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_quoted(text);
        f.resize(std::max<size_t>(f.size(), 8));
        auto wdate = parse_any_date(trim(f[0]));
        if (!wdate || *wdate != trade) {
            rej.add(n, fmt::format("date \"{}\" is not the import's date {}", trim(f[0]), format_date(trade)), text);
            continue;
        }
        auto expiry = parse_any_date(trim(f[4]));
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", trim(f[4])), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        if (!number_or(f[5], "strike price", "", r.strike, rej, n, text) ||
            !number_or(f[7], "closing price", "", r.closprice, rej, n, text))
            continue;
        r.nsesymbol = std::string(trim(f[3]));
        r.symbol = eqd_symbol(r.nsesymbol);
        r.opttype = std::string(trim(f[6]));
        r.contname = contracts::ContractName(eqd_instrument(trim(f[2])), r.symbol, *expiry);
        if (r.contname.size() > 60 || r.opttype.size() > 10) {
            rej.add(n, "the contract name or option type is longer than its column", text);
            continue;
        }
        rows.push_back(std::move(r));
    }
    reject_repeated_contracts(rows, rej);
    if (!rej.empty()) return aborted(p, rej);
    db::Transaction t(s.db());
    stage_prices(s, rows);
    s.db().exec("DELETE FROM pg_temp.price_stage st WHERE EXISTS (SELECT 1 FROM " + s.table("FODAILYPRICE") +
                    " d WHERE d.wdate = $1 AND trim(substr(substr(d.contname, 1, length(d.contname) - 9), 7, 15)) "
                    "IN (st.nsesymbol, st.symbol))",
                {trade});
    long long n = s.db()
                      .exec("INSERT INTO " + s.table("FODAILYPRICE") +
                            " (wdate, contname, strikeprice, closprice, expirydate, optiontype, exchange) "
                            "SELECT wdate, contname, strikeprice, closprice, expirydate, optiontype, 'NFO' "
                            "FROM pg_temp.price_stage")
                      .affected();
    t.commit();
    return imported(p, false, "Closing Rate File Successfully Imported", n);
}

// NCL: a heading line, then 1 trade date YYYY-MM-DD, 5 instrument code,
// 8 symbol, 10 expiry YYYY-MM-DD, 12 strike, 13 option type ("FF" or empty
// for a future), 18 closing price (the underlying's on its expiry day),
// 21 NSE symbol, 22 settlement price, 23 open interest.
ImportResult NCLIMPORT(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    const std::string& x = in.exchange;
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing or Invalid!");
    auto second = file->lines.size() > 1 ? split_quoted(file->lines[1]) : std::vector<std::string>{};
    auto d2 = second.empty() ? std::nullopt : parse_file_date(trim(second[0]), "YYYY-MM-DD");
    if (!d2 || *d2 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Doesn't Belongs To Given Date");
    const std::string futures = (x == "NCOM" || x == "BFO") ? "FX" : "FF";
    const bool open_interest = x == "NCDEX" || x == "MCXCO";
    std::vector<PriceRow> rows;
    Rejects rej;
    for (size_t i = 1; i < file->lines.size(); ++i) {
        const long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_quoted(text);
        if (f.size() < 13) {
            rej.add(n, fmt::format("{} fields where the layout needs at least 13", f.size()), text);
            continue;
        }
        f.resize(std::max<size_t>(f.size(), 23));
        auto wdate = parse_file_date(trim(f[0]), "YYYY-MM-DD");
        if (!wdate || *wdate != trade) {
            rej.add(n, fmt::format("trade date \"{}\" is not the import's date {}", trim(f[0]), format_date(trade)),
                    text);
            continue;
        }
        auto expiry = parse_file_date(trim(f[9]), "YYYY-MM-DD");
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", trim(f[9])), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        if (!number_or(f[11], "strike price", "0", r.strike, rej, n, text) ||
            !number_or(f[17], "closing price", "", r.underlying, rej, n, text) ||
            !number_or(f[21], "settlement price", "0", r.closprice, rej, n, text) ||
            !number_or(f[22], "open interest", "", r.opn_interest, rej, n, text))
            continue;
        r.rate_option = r.closprice;
        if (!open_interest) r.opn_interest.clear();
        r.symbol = r.sym = std::string(trim(f[7]));
        r.opttype = std::string(trim(f[12]));
        if (r.opttype.empty() || r.opttype == "FF") r.opttype = futures;
        r.nsesymbol = std::string(trim(f[20]));
        r.contname = contracts::ContractName(ncl_instrument(trim(f[4])), r.symbol, *expiry);
        if (r.contname.size() > 60 || r.symbol.size() > 30 || r.opttype.size() > 10 || r.nsesymbol.size() > 50) {
            rej.add(n, "a contract name, symbol or option type is longer than its column", text);
            continue;
        }
        rows.push_back(std::move(r));
    }
    reject_repeated_contracts(rows, rej);
    if (!rej.empty()) return aborted(p, rej);
    if (rows.empty())
        return finish(p, ImportOutcome::Refused, MsgKind::Validate,
                      "The file holds no closing price; the day's prices are kept");
    const std::string code = symbol_price_code(x);
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, x);
    stage_prices(s, rows);
    long long n = insert_staged_prices(s, x);
    if (in.expiry_day_prices) {
        delete_symbol_prices(s, trade, code);
        insert_expiring_underlyings(s, code);
    }
    // Futures are flagged under the code they were written with.
    set_near_expiry_flag(s, trade, x, futures);
    t.commit();
    return imported(p, in.TimerImportMode, "Closing Price Successfully Imported", n);
}

}  // namespace tarvex::prices
