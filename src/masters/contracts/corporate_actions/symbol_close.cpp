/*
 * Reads exchange position files into SYMBOL_CLOSE and books those rows as trades.
 * parse_position_file splits each line at commas, checks it against the layout of the exchange and
 * file type, and turns it into one row per nonzero side. ImportPositionFile stages the rows in a
 * temporary table, fills in client codes and futures closing prices, then replaces the matching
 * SYMBOL_CLOSE rows. BookSymbolClose deletes the earlier run's trades and inserts client rows,
 * plus their clearing-member mirrors when contra rows are booked. SymbolCloseImport runs the
 * imports and the booking in one transaction and holds the messages until it ends.
 */
#include "masters/contracts/corporate_actions/symbol_close.h"

#include "common/run_lock.h"
#include "common/db/primitives.h"
#include "common/exchange/exchange_ids.h"
#include "masters/contracts/contract_import.h"
#include "masters/contracts/contract_name.h"
#include "masters/contracts/corporate_actions/ca_runs.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tarvex::contracts {

const char* file_type_name(PositionFileType t) { return t == PositionFileType::Existing ? "EXISTING" : "ADJUSTED"; }

namespace {

// Field numbers (from 0) of one layout; -1 where the layout has no field.
struct Layout {
    bool bfo = false;
    // min_fields is one more than the largest field number the layout uses, so parse_line's size
    // check keeps every index below in range.
    int symbol, expiry, strike, opttype, long_qty, long_value, short_qty, short_value, min_fields;
};

constexpr int kMemberId = 5, kAcType = 6, kOrgCode = 7, kInstrType = 8;

// For an NFO existing file, the symbol is field 9, the long and short quantities are fields 14 and
// 16, there are no value fields, and 17 fields are needed. Any other exchange takes the BSE
// layouts, whose adjusted file has no short value, so short sides there get price 1.
Layout layout_of(std::string_view exchange, PositionFileType type) {
    const bool adjusted = type == PositionFileType::Adjusted;
    if (exchange == "NFO")
        return adjusted ? Layout{false, 9, 10, 11, 12, 18, 19, 20, 21, 22} : Layout{false, 9, 10, 11, 12, 14, -1, 16, -1, 17};
    return adjusted ? Layout{true, 10, 11, 12, 13, 20, 21, 22, -1, 23} : Layout{true, 10, 11, 12, 13, 16, -1, 18, -1, 19};
}

struct LineError {
    std::string reason;
};

// A text counts as zero when it has no digit 1 to 9, so "0", "0.00" and "-0" are all zero. Only
// checked quantity texts reach this.
bool is_zero(std::string_view v) {
    for (char c : v)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// Flips the sign by text: "-5" gives "5", "+5" gives "-5", and "5" gives "-5".
std::string negated(std::string_view v) {
    if (!v.empty() && v[0] == '-') return std::string(v.substr(1));
    if (!v.empty() && v[0] == '+') return "-" + std::string(v.substr(1));
    return "-" + std::string(v);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A quantity; an empty field means no position on that side.
std::string quantity(std::string_view v, const char* what) {
    if (v.empty()) return "0";
    if (!is_number_text(v)) throw LineError{fmt::format("{} \"{}\" is not a number", what, v)};
    return std::string(v);
}

std::string text(std::string_view v, size_t width, const char* what) {
    if (v.size() > width) throw LineError{fmt::format("{} \"{}\" is longer than {} characters", what, v, width)};
    return std::string(v);
}

// The formats are tried in this order, and the first that parses wins.
db::Date expiry_of(std::string_view v) {
    for (const char* f : {"DD-MON-YYYY", "DD-MM-YYYY", "DDMONYYYY", "YYYY-MM-DD", "DD-MON-YY"})
        if (auto d = db::parse_date_format(v, f)) return *d;
    throw LineError{fmt::format("expiry \"{}\" is not a date", v)};
}

// BSE F&O two-letter codes: I = index, O = option, compared case-sensitively.
std::string bse_instrument(std::string_view code) {
    const bool index = code.size() > 0 && code[0] == 'I';
    const bool option = code.size() > 1 && code[1] == 'O';
    // For example, "IO" gives OPTIDX, "SF" gives FUTSTK, and an empty code gives FUTSTK.
    return std::string(option ? "OPT" : "FUT") + (index ? "IDX" : "STK");
}

void parse_line(const std::vector<std::string_view>& f, const Layout& l, PositionFileType type, long n,
                std::vector<PositionRow>& out) {
    if (int(f.size()) < l.min_fields)
        throw LineError{fmt::format("{} fields, the layout needs {}", f.size(), l.min_fields)};
    PositionRow r;
    r.line = n;
    r.memberid = text(f[kMemberId], 10, "member code");
    r.actype = text(f[kAcType], 10, "account type");
    r.orgcode = text(f[kOrgCode], 20, "client code");
    // BSE lines carry a two-letter code mapped by bse_instrument; NSE lines keep the field text,
    // up to 10 characters.
    r.instr_type = l.bfo ? bse_instrument(f[kInstrType]) : text(f[kInstrType], 10, "instrument type");
    r.symbol = text(f[size_t(l.symbol)], 30, "symbol");
    if (r.symbol.empty()) throw LineError{"the symbol is empty"};
    r.expiry = expiry_of(f[size_t(l.expiry)]);
    r.strikeprice = text(f[size_t(l.strike)], 20, "strike price");
    if (!r.strikeprice.empty() && !is_number_text(r.strikeprice))
        throw LineError{fmt::format("strike price \"{}\" is not a number", r.strikeprice)};
    r.opttype = text(f[size_t(l.opttype)], 10, "option type");
    // An empty BSE option type, and any "FF", becomes "FX".
    if (l.bfo && r.opttype.empty()) r.opttype = "FX";
    if (r.opttype == "FF") r.opttype = "FX";

    const bool adjusted = type == PositionFileType::Adjusted;
    const std::string long_qty = quantity(f[size_t(l.long_qty)], "long quantity");
    const std::string short_qty = quantity(f[size_t(l.short_qty)], "short quantity");
    // The price of an adjusted side is its value over its quantity, else the
    // placeholder 1 (futures get the closing price later).
    auto value_of = [&](int field, const std::string& qty, const char* what) -> std::pair<std::string, std::string> {
        if (!adjusted || field < 0) return {"1", "1"};
        auto v = f[size_t(field)];
        if (!is_number_text(v)) throw LineError{fmt::format("{} \"{}\" is not a number", what, v)};
        // The quantity is returned as the divisor so that the stage computes price as value over
        // quantity: value 25000 on quantity 100 gives 250.00.
        return {std::string(v), qty};
    };
    bool any = false;
    if (!is_zero(long_qty)) {
        PositionRow side = r;
        // The existing file's positions are booked as their reversal and the adjusted file's as
        // they stand: an existing long of 100 gives qty "-100", and an adjusted short of 50 gives
        // "-50".
        side.qty = adjusted ? long_qty : negated(long_qty);
        std::tie(side.value, side.divisor) = value_of(l.long_value, long_qty, "long value");
        out.push_back(std::move(side));
        any = true;
    }
    if (!is_zero(short_qty)) {
        PositionRow side = r;
        side.qty = adjusted ? negated(short_qty) : short_qty;
        std::tie(side.value, side.divisor) = value_of(l.short_value, short_qty, "short value");
        out.push_back(std::move(side));
        any = true;
    }
    // A line with no position still yields one row of quantity 0 and price 0/1. That row is loaded
    // but never booked, because the booking skips zero quantities.
    if (!any) {
        r.qty = "0";
        r.value = "0";
        r.divisor = "1";
        out.push_back(std::move(r));
    }
}

bool read_file(const std::string& path, std::string& content) {
    // Binary mode keeps any carriage returns; the parser strips them line by line.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    content = ss.str();
    return !in.bad();
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, and an empty
    // path is false.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void drop_temp(db::Connection& con, const char* name) {
    // to_regclass yields null when no such temporary table exists, so the drop runs only for a
    // stage that is still present in this session.
    if (!con.exec("SELECT to_regclass($1) IS NULL", {std::string("pg_temp.") + name}).value<bool>())
        con.exec(std::string("DROP TABLE pg_temp.") + name);
}

std::string rejects_text(const std::vector<db::RejectedLine>& rejected) {
    db::LoadReport report;
    report.rejected = rejected;
    auto text = report.describe_rejects();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

ParsedPositionFile parse_position_file(std::string_view content, std::string_view exchange, PositionFileType type) {
    ParsedPositionFile out;
    const Layout l = layout_of(exchange, type);
    std::vector<std::string_view> fields;
    long n = 0;
    while (!content.empty()) {
        auto eol = content.find('\n');
        std::string_view line = content.substr(0, eol);
        content = eol == std::string_view::npos ? std::string_view{} : content.substr(eol + 1);
        // n counts blank lines too, so rejected line numbers match the file; lines_read counts
        // only non-blank lines.
        ++n;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        ++out.lines_read;
        fields.clear();
        // No quoting: every comma separates two fields.
        for (std::string_view rest = line;;) {
            auto comma = rest.find(',');
            // A trailing comma gives a final empty field, and each field is trimmed of spaces.
            fields.push_back(trimmed(rest.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        try {
            parse_line(fields, l, type, n, out.rows);
        } catch (const LineError& e) {
            // A bad line is recorded with its number, reason and raw text, and parsing carries on
            // so that every bad line is reported at once.
            out.rejected.push_back({n, e.reason, std::string(line)});
        }
    }
    return out;
}

PositionFileResult ImportPositionFile(Session& s, const SymbolCloseInput& in, PositionFileType type, Prompter& p) {
    PositionFileResult res;
    const bool existing = type == PositionFileType::Existing;
    const std::string& path = existing ? in.existing_file : in.adjusted_file;
    if (!file_exists(path)) {
        p.validate("File Name is  Missing or Invalid!");
        return res;
    }
    // An existing-position file must not be an adjusted one, and the other way round.
    const std::string name = std::filesystem::path(path).filename().string();
    // The check is case-sensitive: an existing-position path whose file name contains "ADJUS" is
    // refused, and so is an adjusted path containing "EXIST".
    if (name.find(existing ? "ADJUS" : "EXIST") != std::string::npos) {
        p.validate("Wrong File Selected");
        return res;
    }
    std::string content;
    if (!read_file(path, content)) {
        p.validate("File Name is  Missing or Invalid!");
        return res;
    }
    const std::string& exchange = in.exchange;
    auto parsed = parse_position_file(content, exchange, type);
    // Any rejected line refuses the whole file before the database is touched.
    if (!parsed.rejected.empty()) {
        res.rejected = parsed.rejected;
        p.error(fmt::format("The file was not imported:\n{}", rejects_text(parsed.rejected)));
        return res;
    }
    if (parsed.rows.empty()) {
        p.validate("The file holds no position.");
        return res;
    }
    const db::Date pdate = ParseDate(in.trade_date);
    const char* filetype = file_type_name(type);

    auto& con = s.db();
    db::Transaction tx(con);
    // ON COMMIT DROP removes the stage only at commit, so a stage left by an uncommitted earlier
    // import is dropped before it is created again.
    drop_temp(con, "position_stage");
    con.exec("CREATE TEMPORARY TABLE position_stage (line bigint, memberid text, actype text, orgcode text, "
             "instr_type text, symbol text, expdate date, strikeprice text, opttype text, qty numeric, "
             "value numeric, divisor numeric, price numeric, code text) ON COMMIT DROP");
    // Each row is one tab-separated COPY line in the stage's column order. Price and code are sent
    // as \N and filled in by the updates below.
    con.copy_in("COPY position_stage FROM STDIN", [&](const db::Connection::CopyWriter& write) {
        std::string buf;
        for (const auto& r : parsed.rows) {
            buf = std::to_string(r.line);
            for (const std::string* v : {&r.memberid, &r.actype, &r.orgcode, &r.instr_type, &r.symbol}) {
                buf += '\t';
                db::append_copy_field(buf, *v);
            }
            buf += '\t';
            buf += db::iso_date(r.expiry);
            for (const std::string* v : {&r.strikeprice, &r.opttype, &r.qty, &r.value, &r.divisor}) {
                buf += '\t';
                db::append_copy_field(buf, *v);
            }
            buf += "\t\\N\t\\N";
            write(buf);
        }
    });
    // Existing rows, and adjusted sides without a value field, come out at 1/1 = 1; zero rows come
    // out at 0/1 = 0.
    con.exec("UPDATE position_stage SET price = round(value / divisor, 2)");

    // Client codes: the trading member's client, then the client of that CP
    // code, then (for "SHORT") the client of that short name.
    con.exec(fmt::format("UPDATE position_stage g SET code = (SELECT t.clientid FROM {} t WHERE t.tmid = g.memberid "
                         "AND t.exchange = $1 AND t.clientid <> '' ORDER BY t.clientid LIMIT 1) WHERE code IS NULL",
                         s.table("TMMASTER")),
             {exchange});
    con.exec(fmt::format("UPDATE position_stage g SET code = (SELECT m.par_code FROM {} m WHERE m.cpcode = g.memberid "
                         "AND m.par_code <> '' ORDER BY m.par_code LIMIT 1) WHERE code IS NULL",
                         s.table("PARTYMST")));
    if (in.import_type == "SHORT")
        con.exec(fmt::format("UPDATE position_stage g SET code = (SELECT m.par_code FROM {} m "
                             "WHERE m.shortnm = g.orgcode AND m.par_code <> '' ORDER BY m.par_code LIMIT 1) "
                             "WHERE code IS NULL",
                             s.table("PARTYMST")));

    // Futures of the symbol close at the closing price of the rate date; the
    // NSE adjusted file's own price stands.
    if (!(exchange == "NFO" && !existing)) {
        // This step runs for the NFO existing file and for both BSE files. The update sets price
        // only on futures rows of the window's symbol, and it replaces any price the BSE adjusted
        // file gave them, setting it to null where no closing rate matches.
        const std::string rate_date = trim_copy(in.rate_date);
        const std::string name = ContractNameSql("g.instr_type", "g.symbol", "g.expdate");
        con.exec(fmt::format("UPDATE position_stage g SET price = (SELECT p.closprice FROM {} p WHERE p.wdate = $1 "
                             "AND p.exchange = $2 AND p.contname = {} ORDER BY p.closprice LIMIT 1) "
                             "WHERE g.symbol = $3 AND g.instr_type LIKE 'F%'",
                             s.table("FODAILYPRICE"), name),
                 {rate_date.empty() ? db::Param{} : db::Param{ParseDate(rate_date)}, exchange, in.symbol});
        // Futures rows of the symbol with a nonzero quantity and no price refuse the file, and
        // their contract names are listed.
        std::vector<std::string> unpriced;
        for (auto row : con.exec(fmt::format("SELECT DISTINCT {} FROM position_stage g WHERE g.symbol = $1 "
                                             "AND g.instr_type LIKE 'F%' AND g.qty <> 0 AND g.price IS NULL ORDER BY 1",
                                             name),
                                 {in.symbol}))
            unpriced.push_back(row[0].text());
        if (!unpriced.empty()) {
            p.validate(fmt::format("Closing Rates are Missing!\n{} has no closing rate of the rate date.",
                                   fmt::join(unpriced, ", ")));
            // Returns before SYMBOL_CLOSE is written.
            return res;
        }
    }

    // A new load replaces the earlier rows of the symbol and of every symbol
    // the file carries, so nothing is loaded twice.
    con.exec(fmt::format("DELETE FROM {} WHERE pdate = $1 AND filetype = $2 AND exchange = $3 "
                         "AND (symbol = $4 OR symbol IN (SELECT symbol FROM position_stage))",
                         s.table("SYMBOL_CLOSE")),
             {pdate, filetype, exchange, in.symbol});
    // Rows are inserted in file-line order, and the count inserted becomes the reader's result.
    res.rows = con.exec(fmt::format("INSERT INTO {} (exchange, pdate, filetype, actype, memberid, code, instr_type, "
                                    "symbol, expdate, strikeprice, opttype, qty, price, orgcode) "
                                    "SELECT $1, $2, $3, actype, memberid, code, instr_type, symbol, expdate, "
                                    "strikeprice, opttype, qty, price, orgcode FROM position_stage ORDER BY line",
                                    s.table("SYMBOL_CLOSE")),
                        {exchange, pdate, filetype})
                   .affected();
    tx.commit();
    res.loaded = true;
    p.message(existing ? "Existing File imported Successfully" : "Adjusted File imported Successfully");
    return res;
}

SymbolCloseBooking BookSymbolClose(Session& s, const SymbolCloseInput& in, Prompter& p) {
    SymbolCloseBooking res;
    // The run key uses the trade date as both the effective and the ex date and has no new symbol,
    // so each trade date, exchange and symbol has one booking.
    const RunKey key{.kind = "SYMCLOSE",
                     .table = "FOTRNMAST",
                     .exchange = in.exchange,
                     .symbol = in.symbol,
                     .eff = ParseDate(in.trade_date),
                     .ex = ParseDate(in.trade_date)};
    auto& con = s.db();
    // The pro-account code of the NFO parameters, for every exchange.
    std::string esas_pro;
    // With no PARAMETERS row, the pro code stays empty.
    if (auto row = con.exec("SELECT esas_pro FROM " + s.table("PARAMETERS") + " LIMIT 1").optional_row())
        esas_pro = (*row)[0].text();
    const bool contra = GetNotCrContraFlag(s, in.exchange) == "N";
    // Mirror rows are booked only when the exchange's flag is "N", always against NFO's clearing
    // member; otherwise the id stays empty.
    const std::string clearing_id = contra ? GetClearingMemberId(s, "NFO") : std::string();

    db::Transaction tx(con);
    claim_run(s, "position and contract change");
    // Earlier trades of this key are deleted first, and their count is reported as deleted.
    res.deleted = delete_earlier_runs(s, key);
    res.run_id = start_run(s, key);
    // Side 1 is the client's trade, side -1 its clearing-member mirror.
    auto made = con.exec(
        fmt::format(
            "INSERT INTO {0} (trade_date, clientcode, instrument_type, tradestatus, symbol, expirydate, securityname, "
            "strikeprice, optiontype, exchange, trn_qty, tradeprice, netprice, booktype, mkt_type, trn_slno, tmid, "
            "orgclientid, ca_run_id) "
            "SELECT c.pdate, "
            "  CASE WHEN k.side = -1 THEN $5 WHEN tm.clientid IS NOT NULL THEN tm.clientid "
            "       WHEN c.actype = 'P' THEN $4 WHEN pm.par_code IS NOT NULL THEN c.code END, "
            "  c.instr_type, "
            "  CASE WHEN c.instr_type LIKE 'FUT%' THEN 'CL' WHEN k.side * c.qty < 0 THEN 'AS' ELSE 'EX' END, "
            "  c.symbol, c.expdate, {3}, NULLIF(trim(c.strikeprice), '')::numeric, c.opttype, c.exchange, "
            "  k.side * c.qty, "
            "  CASE WHEN c.instr_type LIKE 'FUT%' THEN c.price ELSE 0 END, "
            "  CASE WHEN c.instr_type LIKE 'FUT%' THEN c.price ELSE 0 END, "
            "  'RL', '03', nextval($7::regclass), c.memberid, c.orgcode, $6 "
            "FROM {1} c "
            "CROSS JOIN (VALUES (1), (-1)) k(side) "
            "LEFT JOIN LATERAL (SELECT t.clientid FROM {2} t WHERE t.tmid = c.memberid AND t.exchange = c.exchange "
            "    AND COALESCE(t.uccode, '') = '' AND t.clientid <> '' ORDER BY t.clientid LIMIT 1) tm ON true "
            "LEFT JOIN LATERAL (SELECT m.par_code FROM {4} m WHERE m.par_code = c.code LIMIT 1) pm ON true "
            "WHERE c.pdate = $1 AND COALESCE(c.exchange, 'NFO') = $2 AND c.symbol = $3 AND c.qty <> 0 "
            "  AND (c.instr_type LIKE 'FUT%' OR c.instr_type LIKE 'OPT%') AND (k.side = 1 OR $8::boolean)",
            s.table("FOTRNMAST"), s.table("SYMBOL_CLOSE"), s.table("TMMASTER"),
            ContractNameSql("c.instr_type", "c.symbol", "c.expdate"), s.table("PARTYMST")),
        {key.eff, in.exchange, in.symbol, esas_pro, clearing_id, res.run_id, s.table("SYSDBSEQUENCE"), contra});
    // Every client row has its mirror when contra rows are booked.
    const long long total = made.affected();
    // With contra rows, every client row has exactly one mirror, so 10 rows split into 5 client
    // and 5 clearing.
    res.clearing_rows = contra ? total / 2 : 0;
    res.client_rows = total - res.clearing_rows;
    tx.commit();
    p.message("Data Updated ");
    return res;
}

SymbolCloseResult SymbolCloseImport(Session& s, const SymbolCloseInput& in, Prompter& p) {
    SymbolCloseResult res;
    if (trim_copy(in.trade_date).empty()) {
        p.validate("Date Is Missing");
        return res;
    }
    if (trim_copy(in.symbol).empty()) {
        p.validate("SYMBOL Is Missing");
        return res;
    }
    if (!file_exists(in.existing_file)) {
        p.validate("File Name is  Missing or Invalid!");
        return res;
    }
    // Messages wait until the transaction has ended.
    ScriptedPrompter held;
    // replay(false) shows every held message except plain messages, so a failed run does not
    // report an earlier file as imported; replay(true) shows them all.
    auto replay = [&](bool all) {
        for (const auto& m : held.shown)
            if (all || m.kind != MsgKind::Message) p.show(m.kind, m.text);
    };
    {
        db::Transaction tx(s.db());
        // Only NSE and BSE F&O read position files. Any other exchange books the SYMBOL_CLOSE rows
        // already stored for the date and symbol.
        if (in.exchange == "NFO" || in.exchange == "BFO") {
            res.existing = ImportPositionFile(s, in, PositionFileType::Existing, held);
            // The adjusted file is read only after the existing one has loaded, and a refusal of
            // either rolls back the outer transaction.
            if (res.existing.loaded) res.adjusted = ImportPositionFile(s, in, PositionFileType::Adjusted, held);
            if (!res.existing.loaded || !res.adjusted.loaded) {
                tx.rollback();
                replay(false);
                return res;
            }
        }
        res.booking = BookSymbolClose(s, in, held);
        tx.commit();
    }
    res.done = true;
    replay(true);
    return res;
}

std::vector<SymbolCloseRow> ShowSymbolClose(Session& s, const db::Date& pdate) {
    std::vector<SymbolCloseRow> out;
    // Sorting file type descending lists EXISTING before ADJUSTED within each exchange and symbol.
    for (auto r : s.db().exec(fmt::format("SELECT to_char(pdate, 'DD-MM-YYYY'), code, filetype, instr_type, symbol, "
                                          "to_char(expdate, 'DD-MM-YYYY'), strikeprice, opttype, qty::text, "
                                          "price::text FROM {} WHERE pdate = $1 ORDER BY exchange, symbol, filetype DESC",
                                          s.table("SYMBOL_CLOSE")),
                              {pdate}))
        out.push_back({r[0].text(), r[1].text(), r[2].text(), r[3].text(), r[4].text(), r[5].text(), r[6].text(),
                       r[7].text(), r[8].text(), r[9].text()});
    return out;
}

}  // namespace tarvex::contracts
