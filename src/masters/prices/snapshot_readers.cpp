// Two readers that take a few prices out of a large file: the expiry-day
// prices of the three BSE indices from the BSE price file, and the
// last-traded-price snapshot of the market watch.
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_import.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <set>
#include <tuple>

namespace tarvex::prices {

namespace {

const std::set<std::string, std::less<>> kBseIndices = {"SENSEX", "SENSEX50", "BANKEX"};

// Fields of a BSE price file line: quotes removed, apostrophes read as
// blanks, every field trimmed.
std::vector<std::string> bse_fields(std::string_view line) {
    std::string text(line);
    std::replace(text.begin(), text.end(), '\'', ' ');
    auto f = split_quoted(text);
    for (auto& v : f) v = std::string(trim(v));
    return f;
}

// "9:15:02", "09:15:02.25", "10:00" as seconds after midnight.
std::optional<double> time_of_day(std::string_view t) {
    double parts[3] = {0, 0, 0};
    int k = 0;
    size_t i = 0;
    while (k < 3) {
        size_t start = i;
        while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || (k == 2 && t[i] == '.'))) ++i;
        if (i == start) return std::nullopt;
        try {
            parts[k++] = std::stod(std::string(t.substr(start, i - start)));
        } catch (...) {
            return std::nullopt;
        }
        if (i == t.size()) break;
        if (t[i] != ':') return std::nullopt;
        ++i;
    }
    if (i != t.size() || k < 2 || parts[0] >= 24 || parts[1] >= 60 || parts[2] >= 61) return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace

// The BSE price file: a heading line, then 1 trade date DD-MON-YYYY,
// 4 expiry, 20 price, 22 underlying symbol. Each of SENSEX, SENSEX50 and
// BANKEX gets, for the trade date, the prices of its lines that expire that
// day (one row per distinct price, compared as a number).
ImportResult EXPDAYBSESYMBOL(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    if (trim(in.file).empty())
        return finish(p, ImportOutcome::Refused, MsgKind::Message, "Specify the file to import.");
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing or Invalid!");
    auto second = file->lines.size() > 1 ? bse_fields(file->lines[1]) : std::vector<std::string>{};
    auto d2 = second.empty() ? std::nullopt : parse_file_date(second[0], "DD-MON-YYYY");
    if (!d2 || *d2 != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Message, "File Doesn't belong to given date");
    const std::string code = symbol_price_code(in.exchange);
    std::vector<SymbolPrice> prices;
    std::set<std::pair<std::string, std::string>> seen;
    Rejects rej;
    for (size_t i = 1; i < file->lines.size(); ++i) {
        const long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty()) continue;
        auto f = bse_fields(text);
        f.resize(std::max<size_t>(f.size(), 23));
        auto wdate = parse_file_date(f[0], "DD-MON-YYYY");
        if (!wdate || *wdate != trade) {
            rej.add(n, fmt::format("trade date \"{}\" is not the import's date {}", f[0], format_date(trade)), text);
            continue;
        }
        if (!kBseIndices.count(f[21])) continue;
        auto expiry = parse_file_date(f[3], "DD-MON-YYYY");
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", f[3]), text);
            continue;
        }
        if (*expiry != trade) continue;
        auto price = number_text(f[19]);
        if (!price) {
            rej.add(n, fmt::format("price \"{}\" is not a number", f[19]), text);
            continue;
        }
        if (seen.emplace(f[21], *price).second) prices.push_back({trade, f[21], *price, code});
    }
    if (!rej.empty()) return aborted(p, rej);
    db::Transaction t(s.db());
    delete_symbol_prices(s, trade, code, {kBseIndices.begin(), kBseIndices.end()});
    long long n = insert_symbol_prices(s, prices);
    t.commit();
    return imported(p, false, "Closing Price Successfully Imported", n);
}

// The market-watch snapshot: rows of 37 fields, 1 logging time, 2 instrument,
// 3 symbol, 4 expiry DDMONYYYY, 5 strike ("XX" for a future), 6 option type
// ("XX" for a future), 10 to 15 numbers (13 last traded price, 14 closing
// price); heading lines begin "TimeOfLogging". The day's snapshot in
// FODAILYPRICE_NEW is replaced by each contract's rows of its latest logging
// time, compared as times of day.
ImportResult RateImport_New(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto file = read_price_file(in.file);
    if (!file) return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing or Invalid!");
    const auto stem = std::filesystem::path(file->name).stem().string();
    const auto named = stem.size() >= 8 ? parse_file_date(stem.substr(stem.size() - 8), "DDMMYYYY") : std::nullopt;
    if (!named || *named != trade)
        return finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Dosn't Belongs To Given Date");

    using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    struct Latest {
        double time = -1;
        PriceRow row;
    };
    std::map<Key, Latest> latest;
    Rejects rej;
    for (size_t i = 0; i < file->lines.size(); ++i) {
        const long n = long(i) + 1;
        const auto& text = file->lines[i];
        if (trim(text).empty() || text.starts_with("TimeOfLogging")) continue;
        auto f = split_quoted(text);
        for (auto& v : f) v = std::string(trim(v));
        f.resize(std::max<size_t>(f.size(), 37));
        std::string numbers[6];
        bool ok = true;
        for (int k = 0; k < 6 && ok; ++k) {
            const auto& v = f[size_t(9 + k)];
            if (v.empty()) continue;
            if (auto num = number_text(v)) numbers[k] = *num;
            else {
                rej.add(n, fmt::format("field {} \"{}\" is not a number", 10 + k, v), text);
                ok = false;
            }
        }
        if (!ok) continue;
        // A row lacking any part of its contract key or its time is not a
        // price of any contract.
        if (f[0].empty() || f[1].empty() || f[2].empty() || f[3].empty() || f[4].empty() || f[5].empty()) continue;
        auto time = time_of_day(f[0]);
        if (!time) {
            rej.add(n, fmt::format("logging time \"{}\" is not a time of day", f[0]), text);
            continue;
        }
        auto expiry = contracts::ParseDdMonYyyy(f[3]);
        if (!expiry) {
            rej.add(n, fmt::format("expiry date \"{}\" is not a date", f[3]), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = trade;
        r.expiry = expiry;
        if (f[4] == "XX") r.strike = "0";
        else if (auto k = number_text(f[4])) r.strike = *k;
        else {
            rej.add(n, fmt::format("strike price \"{}\" is not a number", f[4]), text);
            continue;
        }
        r.opttype = f[5] == "XX" ? "FX" : f[5];
        r.contname = contracts::ContractName(f[1], f[2], *expiry);
        const auto& ltp = numbers[3];
        r.closprice = ltp.empty() ? "0" : ltp;
        r.underlying = (ltp.empty() || ltp == "0") ? numbers[4] : ltp;  // staged as the LTP
        if (r.contname.size() > 60 || r.opttype.size() > 10) {
            rej.add(n, "the contract name or option type is longer than its column", text);
            continue;
        }
        auto& slot = latest[Key{f[1], f[2], f[3], f[5], f[4]}];
        // The latest time wins; of two rows at that time the later line.
        if (*time >= slot.time) slot = {*time, std::move(r)};
    }
    if (!rej.empty()) return aborted(p, rej);
    // Rows of different keys may still name one contract ("XX" and "0"):
    // the later line stands.
    std::map<std::tuple<std::string, std::string, std::string>, PriceRow> chosen;
    for (auto& [key, l] : latest) {
        auto k = std::make_tuple(l.row.contname, l.row.strike, l.row.opttype);
        auto it = chosen.find(k);
        if (it == chosen.end() || it->second.line < l.row.line) chosen[k] = l.row;
    }
    std::vector<PriceRow> rows;
    for (auto& [k, r] : chosen) rows.push_back(std::move(r));
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.line < b.line; });
    db::Transaction t(s.db());
    s.db().exec("DELETE FROM " + s.table("FODAILYPRICE_NEW") + " WHERE wdate = $1", {trade});
    stage_prices(s, rows);
    long long n = s.db()
                      .exec("INSERT INTO " + s.table("FODAILYPRICE_NEW") +
                            " (wdate, contname, strikeprice, closprice, expirydate, optiontype, ltp) SELECT wdate, "
                            "contname, strikeprice, closprice, expirydate, optiontype, underlying FROM "
                            "pg_temp.price_stage ORDER BY line_no")
                      .affected();
    t.commit();
    return imported(p, false, "Closing Price Successfully Imported", n);
}

}  // namespace tarvex::prices
