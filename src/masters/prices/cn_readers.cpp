// The CN-type readers of the F&O market: NSE (through the staging layout or
// line by line), BSE and the ICCL price file. They share the 23-field CN
// layout: 1 trade date (dd-MON-yyyy), 2 instrument, 3 symbol, 4 expiry,
// 5 strike, 6 option type, 8 lot size, 18 option rate, 19 closing price,
// 20 price of the underlying, 22 alternative (BSE) or NSE symbol.
#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "masters/contracts/contract_name.h"
#include "masters/prices/price_import.h"

#include <fmt/format.h>
#include <map>

namespace tarvex::prices {

namespace {

// Switches that let the single parser, parse_cn, serve all four CN readers. A default CnLayout is
// the staged NSE reader, and each reader changes only the fields where it differs from that.
struct CnLayout {
    bool line_reader = false;       // the line-by-line NSE reader: no quotes, leading numbers, the box's date
    bool map_instrument = false;    // SF/IF/IO codes to six-letter types
    int name_symbol_field = 3;      // symbol inside the contract name
    int symbol_field = 3;           // symbol of the contract step and the underlying prices
    bool write_sym = false;         // SYM from symbol_field
    bool write_nsesymbol = false;   // NSESYMBOL from field 22
    bool short_index_codes = false; // NIFTY -> NFTY, BANKNIFTY -> BKNF inside the name
    std::string futures_code;       // what "FF" becomes ("" null, "FX")
    bool option_rate = false;       // closing price from field 18
};

// Any code other than SF, IF and IO becomes OPTSTK, an empty or unknown code included.
std::string map_cn_instrument(std::string_view code) {
    if (code == "SF") return "FUTSTK";
    if (code == "IF") return "FUTIDX";
    if (code == "IO") return "OPTIDX";
    return "OPTSTK";
}

// A staged number: the whole field as a number, empty for an empty field; a
// field that is neither is a rejected line.
bool take_number(std::string_view field, std::string_view what, std::string& out, std::string& reason) {
    auto v = trim(field);
    if (v.empty()) {
        out.clear();
        return true;
    }
    // The stored value is the text that number_text returns, not the raw field.
    auto n = number_text(v);
    if (!n) {
        reason = fmt::format("{}: \"{}\" is not a number", what, v);
        return false;
    }
    out = *n;
    return true;
}

// Rows are used only when rejects is empty, because every caller aborts on a single reject.
struct Parsed {
    std::vector<PriceRow> rows;
    Rejects rejects;
};

// Dates of a file read once per distinct text and form (a file carries a
// handful of distinct dates).
class DateCache {
public:
    // The trade-date form gets a map of its own, which spares the per-form lookup on every line.
    // Other forms get a map created on first use. A failed parse is cached as nullopt too, so a
    // bad text is parsed only once.
    std::optional<db::Date> operator()(std::string_view text, std::string_view form) {
        auto& seen = form == "DD-MON-YYYY" ? mon_ : other_[std::string(form)];
        auto it = seen.find(text);
        if (it == seen.end()) it = seen.emplace(std::string(text), prices::parse_file_date(text, form)).first;
        return it->second;
    }

private:
    using Seen = std::map<std::string, std::optional<db::Date>, std::less<>>;
    Seen mon_;
    std::map<std::string, Seen> other_;
};

// Builds one PriceRow per non-blank line. The line must give the import's trade date, an expiry,
// the numbers the layout needs and a contract name within the column sizes; anything else becomes
// a reject. Line numbers count every file line from 1, blank lines included.
Parsed parse_cn(const PriceFile& f, const db::Date& trade, const CnLayout& L) {
    Parsed out;
    out.rows.reserve(f.lines.size());
    DateCache parse_file_date;
    std::vector<std::string_view> fields;
    // The staged splitter may point views into these unquoted copies, so they must live as long as
    // the line's fields do.
    std::vector<std::string> scratch;   // unquoted fields the views point into
    for (size_t i = 0; i < f.lines.size(); ++i) {
        long n = long(i) + 1;
        const auto& text = f.lines[i];
        if (trim(text).empty()) continue;
        // The line reader splits with no quote handling and keeps fields untrimmed; the staged
        // reader honours double quotes and trims each field it reads.
        fields = L.line_reader ? split_plain(text) : db::split_fields(text, ',', '"', scratch);
        auto field = [&](int k) -> std::string_view {
            // Field numbers are 1-based, and a number past the end reads as empty; field 22 of a
            // 19-field line, for example, is empty.
            if (size_t(k) > fields.size()) return {};
            return L.line_reader ? fields[size_t(k - 1)] : trim(fields[size_t(k - 1)]);
        };
        // 19 is the count that reaches the closing price; fields 20 and 22 may be missing and then
        // read as empty.
        if (fields.size() < 19) {
            out.rejects.add(n, fmt::format("{} fields where the layout needs at least 19", fields.size()), text);
            continue;
        }
        auto wdate = parse_file_date(field(1), "DD-MON-YYYY");
        if (!wdate) {
            out.rejects.add(n, fmt::format("trade date \"{}\" is not a date", field(1)), text);
            continue;
        }
        // Every line, not only the first one check_cn_file looked at, must carry the import's
        // trade date.
        if (*wdate != trade) {
            out.rejects.add(n, fmt::format("trade date {} is not the import's date {}", format_date(*wdate),
                                           format_date(trade)),
                            text);
            continue;
        }
        // The line reader expects a numeric dd-mm-yyyy expiry and falls back to dd-MON-yyyy. The
        // staged reader accepts only dd-MON-yyyy.
        auto expiry = parse_file_date(field(4), L.line_reader ? "DD-MM-YYYY" : "DD-MON-YYYY");
        if (!expiry && L.line_reader) expiry = parse_file_date(field(4), "DD-MON-YYYY");
        if (!expiry) {
            out.rejects.add(n, fmt::format("expiry date \"{}\" is not a date", field(4)), text);
            continue;
        }
        PriceRow r;
        r.line = n;
        r.wdate = *wdate;
        r.expiry = expiry;
        std::string reason;
        std::string option_rate, close;
        // The line reader checks only the strike and the lot size. It passes fields 18 and 19
        // through leading_number and never rejects a line for them, and it leaves the underlying
        // price unset. The staged reader refuses any of its five fields that is neither empty nor
        // a number.
        if (L.line_reader) {
            if (!take_number(field(5), "strike price", r.strike, reason) ||
                !take_number(field(8), "lot size", r.lotsize, reason)) {
                out.rejects.add(n, reason, text);
                continue;
            }
            option_rate = leading_number(field(18));
            close = leading_number(field(19));
        } else if (!take_number(field(5), "strike price", r.strike, reason) ||
                   !take_number(field(8), "lot size", r.lotsize, reason) ||
                   !take_number(field(18), "option rate", option_rate, reason) ||
                   !take_number(field(19), "closing price", close, reason) ||
                   !take_number(field(20), "underlying price", r.underlying, reason)) {
            out.rejects.add(n, reason, text);
            continue;
        }
        // Any decimal point is refused, so "50.0" is rejected even though its value is whole.
        if (!r.lotsize.empty() && r.lotsize.find('.') != std::string::npos) {
            out.rejects.add(n, fmt::format("lot size \"{}\" is not a whole number", r.lotsize), text);
            continue;
        }
        auto code = trim(field(2));
        r.instrument_type = L.map_instrument ? map_cn_instrument(code) : std::string(code);
        // The contract name and the stored symbol may come from different fields. The short index
        // codes change only the name, so r.symbol still reads NIFTY where the name has NFTY.
        auto name_symbol = trim(field(L.name_symbol_field));
        if (L.short_index_codes) {
            if (name_symbol == "NIFTY") name_symbol = "NFTY";
            else if (name_symbol == "BANKNIFTY") name_symbol = "BKNF";
        }
        r.symbol = std::string(trim(field(L.symbol_field)));
        r.contname = contracts::ContractName(r.instrument_type, name_symbol, *expiry);
        auto opt = trim(field(6));
        // "FF" marks a future and becomes futures_code: an empty option type for the NSE readers,
        // and "FX" for the BSE and ICCL readers.
        r.opttype = opt == "FF" ? L.futures_code : std::string(opt);
        // With option_rate set, the closing price is field 18, even when that field is empty,
        // instead of field 19.
        r.closprice = L.option_rate ? option_rate : close;
        r.rate_option = option_rate.empty() ? "0" : option_rate;
        if (L.write_sym) r.sym = r.symbol;
        if (L.write_nsesymbol) r.nsesymbol = std::string(trim(field(22)));
        // The limits of 60, 10 and 30 are checked on the derived values, so a long built name
        // becomes a reject rather than a database error.
        if (r.contname.size() > 60 || r.opttype.size() > 10 || r.symbol.size() > 30) {
            out.rejects.add(n, "a contract name, symbol or option type is longer than its column", text);
            continue;
        }
        out.rows.push_back(std::move(r));
    }
    // The check runs over all kept rows after the loop, so a repeated contract is caught however
    // far apart its lines are.
    reject_repeated_contracts(out.rows, out.rejects);
    return out;
}

struct FileCheck {
    std::optional<PriceFile> file;
    std::optional<ImportResult> refused;
};

// The file check and the first line's date check of the CN readers.
FileCheck check_cn_file(const PriceImportInput& in, const db::Date& trade, Prompter& p) {
    // The file is kept even when the check refuses, so callers test refused first. An empty file
    // has no first field and is refused as not belonging to the date.
    FileCheck fc;
    fc.file = read_price_file(in.file);
    if (!fc.file) {
        fc.refused = finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Name is Missing or Invalid!");
        return fc;
    }
    auto first = fc.file->lines.empty() ? std::string() : fc.file->lines.front();
    auto f1 = split_plain(first);
    auto d = parse_file_date(f1.empty() ? std::string_view() : f1[0], "DD-MON-YYYY");
    if (!d || *d != trade)
        fc.refused = finish(p, ImportOutcome::Refused, MsgKind::Validate, "File Doesn't Belongs To Given Date");
    return fc;
}

// Passes the input's TimerImportMode on to the shared prices::imported.
ImportResult imported(Prompter& p, const PriceImportInput& in, std::string_view text, long long records) {
    return prices::imported(p, in.TimerImportMode, text, records);
}

// Rows whose underlying and expiry are priced on the date under any exchange
// are left out (the "symbol only" imports add only what the day lacks).
void drop_staged_already_priced(Session& s, const db::Date& d) {
    // The symbol is cut from the contract name: the last nine characters are dropped, then up to
    // 15 characters are taken from the seventh. A name of six letters, the symbol and nine
    // characters, such as FUTIDX + NIFTY + nine, gives NIFTY.
    s.db().exec("DELETE FROM pg_temp.price_stage st WHERE EXISTS (SELECT 1 FROM " + s.table("FODAILYPRICE") +
                    " p WHERE p.wdate = $1 AND substr(substr(p.contname, 1, length(p.contname) - 9), 7, 15) = "
                    "st.symbol AND p.expirydate = st.expirydate)",
                {d});
}

}  // namespace

// The staged NSE reader. Any reject aborts before the transaction opens. After that, every write,
// from the delete to the contract opening, commits or fails together.
ImportResult CnMktImport_New(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    const auto near = near_months(s, trade);
    auto fc = check_cn_file(in, trade, p);
    if (fc.refused) return *fc.refused;
    CnLayout L;
    // In symbol-only mode, names and symbols come from field 22 and the day's existing prices
    // stay. Rows already priced are dropped from the stage, no contract is opened, and records
    // stays 0.
    if (in.bse_symbol_only) {
        L.map_instrument = true;
        L.name_symbol_field = 22;
        L.symbol_field = 22;
    }
    L.option_rate = in.option_rate;
    auto parsed = parse_cn(*fc.file, trade, L);
    if (!parsed.rejects.empty()) return aborted(p, parsed.rejects);

    FirmVariants firm(s.company.CompanyName);
    const std::string letter = symbol_price_code(in.exchange);
    db::Transaction t(s.db());
    p.progress("Deleting the day's prices");
    if (!in.bse_symbol_only) delete_daily_prices(s, trade, in.exchange);
    p.progress("Storing the prices");
    if (in.bse_symbol_only) {
        stage_prices(s, parsed.rows);
        drop_staged_already_priced(s, trade);
        insert_staged_prices(s, in.exchange);
    } else {
        store_prices(s, parsed.rows, in.exchange);
    }
    // Clears every 'F' mark first, then marks the scrips whose symbol appears in the exchange's
    // names for the day. The symbol is cut as in drop_staged_already_priced, for names of up to 36
    // characters.
    if (firm.is(Variant::MarkNiftyScrips)) {
        const auto sh = s.table("SHAREMST");
        s.db().exec("UPDATE " + sh + " SET nifty_scrip = NULL WHERE nifty_scrip = 'F'");
        s.db().exec("UPDATE " + sh + " SET nifty_scrip = 'F' WHERE nifty_scrip IS NULL AND sh_symbol IN (SELECT "
                        "substr(contname, 7, length(substr(contname, 7, 30)) - 9) FROM " + s.table("FODAILYPRICE") +
                        " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2)",
                    {trade, in.exchange});
    }
    // The day's symbol prices under the exchange's letter are replaced by the underlyings of the
    // contracts that expire that day.
    if (in.expiry_day_prices) {
        delete_symbol_prices(s, trade, letter);
        insert_expiring_underlyings(s, letter);
    }
    long long records = 0;
    if (!in.bse_symbol_only) {
        p.progress("Opening contracts");
        records = open_staged_contracts(s, in.exchange, near);
    }
    p.progress("Committing");
    t.commit();
    return imported(p, in, "Closing Price Successfully Imported", records);
}

// The line-by-line reader. Unlike CnMktImport_New, it always stages the rows and runs
// insert_staged_prices, in both the full mode and the symbol-only mode.
ImportResult cnmktimport(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    auto near = near_months(s, trade);
    // The line reader keeps one near month over every contract.
    if (near.futivx && (!near.other || *near.futivx < *near.other)) near.other = near.futivx;
    near.futivx = near.other;
    auto fc = check_cn_file(in, trade, p);
    if (fc.refused) return *fc.refused;
    CnLayout L;
    L.line_reader = true;
    if (in.bse_symbol_only) {
        L.map_instrument = true;
        L.name_symbol_field = 22;
        L.symbol_field = 22;
    }
    auto parsed = parse_cn(*fc.file, trade, L);
    if (!parsed.rejects.empty()) return aborted(p, parsed.rejects);

    FirmVariants firm(s.company.CompanyName);
    db::Transaction t(s.db());
    if (!in.bse_symbol_only) delete_daily_prices(s, trade, in.exchange);
    stage_prices(s, parsed.rows);
    if (in.bse_symbol_only) drop_staged_already_priced(s, trade);
    insert_staged_prices(s, in.exchange);
    long long records = 0;
    // Each contract takes the largest staged lot of its name, and only where the lot differs. Then
    // each FOMTMPER instrument takes the largest lot of its symbol's futures that expire on or
    // after the trade date within near.other's month. records counts the FOMTMPER rows changed.
    if (firm.is(Variant::LotSizesFromContractMaster)) {
        // FOMTMPER lot sizes from the near-month futures of the contract
        // master; no contract is opened.
        s.db().exec("UPDATE " + s.table("CONTRACTS") +
                        " c SET lotsize = st.lotsize FROM (SELECT contname, MAX(lotsize) lotsize FROM "
                        "pg_temp.price_stage WHERE lotsize IS NOT NULL GROUP BY contname) st "
                        "WHERE c.contname = st.contname AND c.lotsize IS DISTINCT FROM st.lotsize");
        records = s.db()
                      .exec("UPDATE " + s.table("FOMTMPER") + " f SET lotsize = c.lotsize FROM (SELECT symbol, "
                            "MAX(lotsize) lotsize FROM " + s.table("CONTRACTS") +
                                " WHERE instrument_type LIKE 'FUT%' AND expirydate >= $1 AND date_trunc('month', "
                                "expirydate) = date_trunc('month', $2::date) GROUP BY symbol) c WHERE f.instrument = "
                                "c.symbol",
                            {trade, near.other})
                      .affected();
    } else {
        records = open_staged_contracts(s, in.exchange, near);
    }
    t.commit();
    return imported(p, in, "Closing Price Successfully Imported", records);
}

// The BSE reader takes names and symbols from field 22, writes SYM, and stores futures as "FX".
// Both the day's prices and its symbol prices are deleted in every run; the symbol-only switch
// here only stops contracts from being opened.
ImportResult CnMktImport_BFO_New(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    const auto near = near_months(s, trade);
    auto fc = check_cn_file(in, trade, p);
    if (fc.refused) return *fc.refused;
    CnLayout L;
    L.map_instrument = true;
    L.name_symbol_field = 22;
    L.symbol_field = 22;
    L.write_sym = true;
    L.futures_code = "FX";
    L.option_rate = in.option_rate;
    auto parsed = parse_cn(*fc.file, trade, L);
    if (!parsed.rejects.empty()) return aborted(p, parsed.rejects);

    const std::string letter = symbol_price_code(in.exchange);
    db::Transaction t(s.db());
    delete_daily_prices(s, trade, in.exchange);
    delete_symbol_prices(s, trade, letter);
    stage_prices(s, parsed.rows);
    insert_staged_prices(s, in.exchange);
    if (in.expiry_day_prices) insert_expiring_underlyings(s, letter);
    long long records = 0;
    if (!in.bse_symbol_only) records = open_staged_contracts(s, in.exchange, near);
    set_near_expiry_flag(s, trade, in.exchange, "FX");
    t.commit();
    return imported(p, in, "Closing Price Successfully Imported", records);
}

// The ICCL reader takes names and symbols from field 3 and the NSE symbol from field 22.
ImportResult ICCLImport_BFO_New(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto trade = ParseDate(in.trade_date);
    const auto near = near_months(s, trade);
    auto fc = check_cn_file(in, trade, p);
    if (fc.refused) return *fc.refused;
    CnLayout L;
    L.map_instrument = true;
    L.write_sym = true;
    L.write_nsesymbol = true;
    L.short_index_codes = in.nse_symbol_only_iccl;
    L.futures_code = "FX";
    L.option_rate = in.option_rate;
    auto parsed = parse_cn(*fc.file, trade, L);
    if (!parsed.rejects.empty()) return aborted(p, parsed.rejects);

    const std::string letter = symbol_price_code(in.exchange);
    db::Transaction t(s.db());
    // NSE-symbol-only mode keeps the day's prices, shortens the index names, and drops staged rows
    // whose NSE symbol is already priced under this exchange on the date. It also opens no
    // contracts. Symbol prices are deleted in both modes.
    if (!in.nse_symbol_only_iccl) delete_daily_prices(s, trade, in.exchange);
    delete_symbol_prices(s, trade, letter);
    stage_prices(s, parsed.rows);
    if (in.nse_symbol_only_iccl)
        s.db().exec("DELETE FROM pg_temp.price_stage WHERE nsesymbol IN (SELECT nsesymbol FROM " +
                        s.table("FODAILYPRICE") + " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2)",
                    {trade, in.exchange});
    insert_staged_prices(s, in.exchange);
    if (in.expiry_day_prices) insert_expiring_underlyings(s, letter);
    long long records = 0;
    if (!in.nse_symbol_only_iccl) records = open_staged_contracts(s, in.exchange, near);
    set_near_expiry_flag(s, trade, in.exchange, "FX");
    t.commit();
    return imported(p, in, "Closing Price Successfully Imported", records);
}

}  // namespace tarvex::prices
