// The clearing corporation's POCM file of BSE F&O: one contract a line, no
// heading, at least 35 comma-separated fields (no quoting): 1 trade date,
// 9 instrument code (IF, IO, SF, SO), 11 symbol, 12 expiry DD-MON-YYYY,
// 13 strike, 14 option type (empty for a future), 35 price.
//
// ICCLPOCMimport replaces the day's prices of the exchange by the file's;
// ICCLPOCMCashimport takes from the lines expiring that day the price of
// each underlying (its first such line).
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_import.h"

#include <fmt/format.h>
#include <set>
#include <tuple>

namespace tarvex::prices {

namespace {

std::optional<std::string> pocm_instrument(std::string_view code) {
    if (code == "IF") return "FUTIDX";
    if (code == "IO") return "OPTIDX";
    if (code == "SF") return "FUTSTK";
    if (code == "SO") return "OPTSTK";
    return std::nullopt;
}

struct PocmFile {
    std::vector<PriceRow> rows;   // every line, in file order
    std::optional<ImportResult> refused;
};

// The file and date checks, then every line parsed and checked; a rejected
// line aborts.
PocmFile read_pocm(const PriceImportInput& in, const db::Date& trade, Prompter& p) {
    PocmFile out;
    auto file = read_price_file(in.file);
    if (!file) {
        out.refused = finish(p, ImportOutcome::Refused, MsgKind::Validate, "Missing or Invalid File Name!");
        return out;
    }
    auto first = file->lines.empty() ? std::string() : file->lines.front();
    auto d1 = parse_any_date(trim(split_plain(first)[0]));
    if (!d1 || *d1 != trade) {
        out.refused = finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Does not Belong to Given Date!");
        return out;
    }
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        const long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = split_plain(text);
        if (f.size() < 35) {
            rej.add(n, fmt::format("{} fields where the layout needs 35", f.size()), text);
            continue;
        }
        auto wdate = parse_any_date(trim(f[0]));
        if (!wdate || *wdate != trade) {
            rej.add(n, fmt::format("trade date \"{}\" is not the import's date {}", trim(f[0]), format_date(trade)),
                    text);
            continue;
        }
        auto type = pocm_instrument(trim(f[8]));
        if (!type) {
            rej.add(n, fmt::format("instrument code \"{}\" is none of IF, IO, SF, SO", trim(f[8])), text);
            continue;
        }
        auto expiry = parse_file_date(trim(f[11]), "DD-MON-YYYY");
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", trim(f[11])), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        r.symbol = r.sym = std::string(trim(f[10]));
        if (r.symbol.empty() || r.symbol.size() > 30) {
            rej.add(n, fmt::format("symbol \"{}\" is empty or longer than 30 characters", r.symbol), text);
            continue;
        }
        if (auto k = trim(f[12]); !k.empty()) {
            auto strike = number_text(k);
            if (!strike) {
                rej.add(n, fmt::format("strike price \"{}\" is not a number", k), text);
                continue;
            }
            r.strike = *strike;
        }
        r.opttype = std::string(trim(f[13]));
        if (r.opttype.empty()) r.opttype = "FX";
        r.closprice = leading_number(f[34]);
        r.contname = contracts::ContractName(*type, r.symbol, *expiry);
        out.rows.push_back(std::move(r));
    }
    if (!rej.empty()) out.refused = aborted(p, rej);
    return out;
}

}  // namespace

ImportResult ICCLPOCMimport(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_pocm(in, trade, p);
    if (file.refused) return *file.refused;
    // A repeated contract, strike and option type keeps its first line (an
    // empty strike counts as 0, as the price table's key has it).
    std::vector<PriceRow> rows;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (auto& r : file.rows)
        if (seen.emplace(r.contname, r.strike.empty() ? "0" : r.strike, r.opttype).second) rows.push_back(r);
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, in.exchange);
    stage_prices(s, rows);
    long long n = insert_staged_prices(s, in.exchange);
    set_near_expiry_flag(s, trade, in.exchange, "FX");
    t.commit();
    return imported(p, false, "File Imported Successfully!", n);
}

ImportResult ICCLPOCMCashimport(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_pocm(in, trade, p);
    if (file.refused) return *file.refused;
    const std::string code = symbol_price_code(in.exchange);
    std::vector<SymbolPrice> prices;
    std::set<std::string> seen;
    for (auto& r : file.rows)
        if (*r.expiry == trade && seen.insert(r.symbol).second) prices.push_back({trade, r.symbol, r.closprice, code});
    db::Transaction t(s.db());
    // Rows of the day stored without an exchange stay.
    s.db().exec("DELETE FROM " + s.table("FOSYMBOLCLOSPRICE") + " WHERE wdate = $1 AND exchange = $2", {trade, code});
    long long n = insert_symbol_prices(s, prices);
    t.commit();
    return imported(p, false, "File Imported Successfully!", n);
}

}  // namespace tarvex::prices
