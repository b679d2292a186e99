/*
 * Reads contract master files in several exchange layouts into StagedContract rows and writes them
 * into the contracts table. Each reader runs under parse_lines, which hands it one non-blank line
 * at a time and turns a thrown LineError into a rejected line, so one bad line never stops the
 * parse. ImportContractMaster picks the reader and an ApplyPolicy by exchange, aborts on any
 * rejected line, and passes the rows to apply_staged_contracts. That function groups them by
 * contract name, COPYs them into a temporary stage table, and updates and inserts from it in one
 * transaction. ListDoubleContracts and DeleteDoubleContracts find and thin out contract names
 * stored more than once.
 */
#include "masters/contracts/contract_import.h"

#include "common/run_lock.h"
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <set>

namespace tarvex::contracts {

namespace {

// Instrument types the system knows (the contract-name rule's first six letters).
const std::set<std::string, std::less<>> kInstrumentTypes = {"FUTIDX", "FUTSTK", "OPTIDX", "OPTSTK", "FUTIVX",
                                                              "FUTIRC", "FUTCOM", "OPTCOM", "OPTFUT", "FUTCUR", "OPTCUR"};

// Symbols longer than this are rejected by check_contract.
constexpr size_t kSymbolWidth = 30;

// Walks the lines of a file's content without copying it.
class Lines {
public:
    explicit Lines(std::string_view content) : rest_(content) {}
    // Splits on '\n' and drops one trailing '\r'; a last piece after the final newline counts only
    // when non-empty, so "a\nb\n" yields two lines, while an empty line between two others is
    // still returned and numbered.
    bool next(std::string_view& line) {
        if (done_) return false;
        auto nl = rest_.find('\n');
        if (nl == std::string_view::npos) {
            line = rest_;
            done_ = true;
            if (line.empty()) return false;
        } else {
            line = rest_.substr(0, nl);
            rest_.remove_prefix(nl + 1);
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // number_ is the 1-based number of the line just returned, used to skip header lines and
        // to name rejected lines.
        ++number_;
        return true;
    }
    long number() const { return number_; }

private:
    std::string_view rest_;
    long number_ = 0;
    bool done_ = false;
};

// Splits lines into fields, reusing its buffers from line to line. A quoted
// split unescapes enclosed fields ("a ""b""") through the db layer's
// splitter; a line without a quote splits in place.
class Fields {
public:
    // At most `limit` fields: the last one then holds the rest of the line.
    const std::vector<std::string_view>& plain(std::string_view line, char delimiter, size_t limit = SIZE_MAX) {
        // The views point into line and fields_ is reused, so a result is valid only until the
        // next split on the same object.
        fields_.clear();
        size_t start = 0;
        for (;;) {
            // Once fields_.size() + 1 reaches limit, no delimiter is searched for: limit 3 on
            // "a,b,c,d" gives "a", "b", "c,d". An empty line still yields one empty field.
            auto pos = fields_.size() + 1 < limit ? line.find(delimiter, start) : std::string_view::npos;
            if (pos == std::string_view::npos) {
                fields_.push_back(line.substr(start));
                return fields_;
            }
            fields_.push_back(line.substr(start, pos - start));
            start = pos + 1;
        }
    }
    const std::vector<std::string_view>& quoted(std::string_view line, char delimiter = ',', size_t limit = SIZE_MAX) {
        // The limit applies only on this unquoted path; a line holding a quote goes to
        // split_fields whole.
        if (line.find('"') == std::string_view::npos) return plain(line, delimiter, limit);
        fields_ = db::split_fields(line, delimiter, '"', scratch_);
        return fields_;
    }

private:
    std::vector<std::string_view> fields_;
    std::vector<std::string> scratch_;
};

bool is_blank(std::string_view s) {
    // An empty text counts as blank.
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// upper_copy(trim_copy(text)) in one pass.
std::string upper_trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out(s.substr(b, e - b));
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A whole non-negative integer, or nullopt.
std::optional<std::string> whole_number(std::string_view text) {
    auto t = trim_copy(text);
    // Only digits after trimming, at most 12 of them, so std::stoll on the result cannot overflow;
    // "-5", "1.0" and "1e3" are refused, and "007" is kept as typed.
    if (t.empty() || t.size() > 12) return std::nullopt;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return t;
}

// A plain decimal number ("12", "-3.5"), or nullopt.
std::optional<std::string> decimal_number(std::string_view text) {
    auto t = trim_copy(text);
    auto lead = leading_number(t);
    // "-" and "." reduce to "0", which is as long as the text itself, so they are refused by name;
    // "12" and "-3.5" pass, and "3x" fails the length test.
    if (t.empty() || lead.size() != t.size() || t == "-" || t == "." ) return std::nullopt;
    return t;
}

struct LineError {
    // Not a std::exception: parse_lines catches only this type, so any other exception leaves the
    // parse.
    std::string reason;
};

// Collects rows and rejects of one file.
struct Collector {
    ParsedFile out;
    void reject(long line, std::string reason, std::string_view text) {
        // At most 200 characters of the offending line are kept.
        out.rejected.push_back({line, std::move(reason), std::string(text.substr(0, 200))});
    }
};

// The checks every reader makes on the naming parts of a contract.
void check_contract(StagedContract& c) {
    // The checks run in this order and the first failure rejects the line; contname is set only
    // after type and symbol pass.
    if (!kInstrumentTypes.count(c.instrument_type))
        throw LineError{fmt::format("unknown instrument type \"{}\"", c.instrument_type)};
    if (c.symbol.empty()) throw LineError{"the symbol is empty"};
    if (c.symbol.size() > kSymbolWidth) throw LineError{fmt::format("symbol \"{}\" is too long", c.symbol)};
    c.contname = ContractName(c.instrument_type, c.symbol, c.expiry);
}

std::string lot_of(std::string_view text) {
    // Keeps the digits as text: "50" passes, while "50.0" or "" rejects the line.
    auto n = whole_number(text);
    if (!n) throw LineError{fmt::format("lot size \"{}\" is not a whole number", trim_copy(text))};
    return *n;
}

// Divides two decimal texts exactly enough for the multiplier columns.
std::string divide(const std::string& num, const std::string& den, const char* what) {
    // Both sides go through double, and decimal_text keeps 15 significant digits: "1000" over "3"
    // gives "333.333333333333"; a zero divisor rejects the line, naming what was divided.
    double d = std::stod(den);
    if (d == 0) throw LineError{fmt::format("{} divides by zero", what)};
    return db::decimal_text(std::stod(num) / d);
}

template <typename Fn>
ParsedFile parse_lines(std::string_view content, int skip_lines, Fn&& fn) {
    Collector col;
    // Reserved for the most rows the content can hold, one per line, so emplacing never
    // reallocates during the parse.
    col.out.rows.reserve(size_t(std::count(content.begin(), content.end(), '\n')) + 1);
    Lines lines(content);
    std::string_view line;
    while (lines.next(line)) {
        // lines_read counts every line, skipped headers and blank lines included; skip_lines also
        // counts from the top of the file, blank lines included.
        ++col.out.lines_read;
        if (lines.number() <= skip_lines) continue;
        if (line.empty() || is_blank(line)) continue;
        // Filled in place; a line passed over or rejected is taken off again.
        auto& c = col.out.rows.emplace_back();
        c.line = lines.number();
        bool keep = false;
        try {
            // A reader returns false to pass over a line (a header, another product) without
            // rejecting it; both that and a LineError pop the row filled in so far.
            keep = fn(line, c);
        } catch (const LineError& e) {
            col.reject(lines.number(), e.reason, line);
        }
        if (!keep) col.out.rows.pop_back();
    }
    return std::move(col.out);
}

void need_fields(const std::vector<std::string_view>& f, size_t n) {
    // The indexes the readers use rely on this: 12 fields where 14 are needed rejects the line
    // before f[13] is read.
    if (f.size() < n) throw LineError{fmt::format("{} fields where {} are needed", f.size(), n)};
}

db::Date expiry_dd_mon_yy(std::string_view text) {
    auto d = ParseDdMonYy(trim_copy(text));
    if (!d) throw LineError{fmt::format("expiry \"{}\" is not a date (dd-Mon-yyyy)", trim_copy(text))};
    return *d;
}

// Empty columns shared by rows without commodity data, so the pointers GroupedContract takes are
// never null.
const CommodityColumns kNoCommodityColumns;

const CommodityColumns& commodity_of(const StagedContract& c) {
    return c.commodity ? *c.commodity : kNoCommodityColumns;
}

// One contract of the file as it is staged: the columns of its first line;
// its lot size the largest of its lines or its last line's; the multiplier
// and status of its last line (each line of a line-by-line file overwrote
// them). Points into the parsed rows.
struct GroupedContract {
    // Each pointer points into the rows vector given to group_by_name and stays valid only while
    // that vector is unchanged.
    const StagedContract* first;
    const std::string* lotsize;
    const std::string* cmultiplier;
    const std::string* status;
};

// One row per contract name, in the order of first appearance. The names are
// found again through an open-addressing table of indexes into the result.
std::vector<GroupedContract> group_by_name(const std::vector<StagedContract>& rows, bool largest_lot) {
    std::vector<GroupedContract> out;
    out.reserve(rows.size());
    // The table size is a power of two, at least 2n + 1, which keeps it under half full for linear
    // probing: 3 rows give bit_ceil(7) = 8 slots and mask 7; no rows give one slot.
    const size_t mask = std::bit_ceil(rows.size() * 2 + 1) - 1;
    std::vector<uint32_t> slots(mask + 1, 0);  // 0 is free, else index + 1
    const std::hash<std::string_view> hash;
    for (const auto& c : rows) {
        size_t i = hash(c.contname) & mask;
        while (slots[i] && out[slots[i] - 1].first->contname != c.contname) i = (i + 1) & mask;
        const auto& m = commodity_of(c);
        if (!slots[i]) {
            slots[i] = uint32_t(out.size() + 1);
            out.push_back({&c, &c.lotsize, &m.cmultiplier, &m.status});
            continue;
        }
        auto& g = out[slots[i] - 1];
        // Without largest_lot, each later line's lot replaces the earlier one; with it, a
        // non-empty lot replaces only an empty or numerically smaller one. Lots 50, 75 and 25 keep
        // 25 without it and 75 with it.
        if (!largest_lot ||
            (!c.lotsize.empty() && (g.lotsize->empty() || std::stod(c.lotsize) > std::stod(*g.lotsize))))
            g.lotsize = &c.lotsize;
        g.cmultiplier = &m.cmultiplier;
        g.status = &m.status;
    }
    return out;
}

}  // namespace

// COPY text format: tab-separated, \N for null, backslash escapes.

std::string leading_number(std::string_view text) {
    // Skips leading spaces (not tabs), then takes an optional sign, digits and an optional point
    // with digits; a text with no digit at all gives "0".
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits_start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    size_t int_digits = i - digits_start;
    size_t frac_digits = 0;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        frac_digits = j - i - 1;
        if (frac_digits > 0 || int_digits > 0) i = j;
    }
    if (int_digits == 0 && frac_digits == 0) return "0";
    std::string out(text.substr(start, i - start));
    // The result is normalized: " +12.50abc" gives "12.50", "7." gives "7", ".5" gives "0.5" and
    // "-.5" gives "-0.5"; "1.2.3" stops at "1.2", and leading zeros stay.
    if (out.front() == '+') out.erase(0, 1);
    if (out.back() == '.') out.pop_back();
    if (out.front() == '.') out.insert(0, "0");
    if (out.rfind("-.", 0) == 0) out.insert(1, "0");
    return out;
}

// ---- readers ---------------------------------------------------------------

ParsedFile parse_nse_contract_file(std::string_view content) {
    Fields fields;
    return parse_lines(content, 0, [&](std::string_view line, StagedContract& c) {
        // Only the first eight fields are read.
        const auto& f = fields.quoted(line, ',', 9);
        need_fields(f, 8);
        // f[1], f[2], f[3] and f[7] hold type, symbol, expiry and lot; the symbol also serves as
        // the interop symbol.
        c.instrument_type = upper_trimmed(f[1]);
        c.symbol = upper_trimmed(f[2]);
        c.expiry = expiry_dd_mon_yy(f[3]);
        c.lotsize = lot_of(f[7]);
        check_contract(c);
        c.interopsymbol = c.symbol;
        return true;
    });
}

ParsedFile parse_bse_eqd_file(std::string_view content, bool new_layout) {
    Fields fields;
    // The new layout has one header line, 31 fields and shifted columns; the old one has no header
    // and 16 fields.
    return parse_lines(content, new_layout ? 1 : 0, [&](std::string_view line, StagedContract& c) {
        const auto& f = fields.quoted(line);
        need_fields(f, new_layout ? 31 : 16);
        auto product = trim_copy(f[new_layout ? 2 : 1]);
        // Product codes SF, IF, IO and SO map to stock and index futures and options; any other
        // code rejects the line.
        if (product == "SF") c.instrument_type = "FUTSTK";
        else if (product == "IF") c.instrument_type = "FUTIDX";
        else if (product == "IO") c.instrument_type = "OPTIDX";
        else if (product == "SO") c.instrument_type = "OPTSTK";
        else throw LineError{fmt::format("unknown product code \"{}\"", product)};
        auto asset = upper_trimmed(f[3]);
        // The new layout takes its symbol from f[4] and keeps f[3] as interop symbol; the old one
        // uses f[3] as symbol and sets no interop symbol.
        if (new_layout) {
            c.symbol = upper_trimmed(f[4]);
            c.interopsymbol = asset;
        } else {
            c.symbol = asset;
        }
        c.expiry = expiry_dd_mon_yy(f[new_layout ? 27 : 12]);
        c.lotsize = lot_of(f[new_layout ? 30 : 15]);
        check_contract(c);
        return true;
    });
}

ParsedFile parse_bse_cn01_file(std::string_view content, bool iccl_bse_symbol, bool bfo) {
    Fields fields;
    return parse_lines(content, 0, [&](std::string_view line, StagedContract& c) {
        const auto& f = fields.quoted(line);
        need_fields(f, 22);
        auto product = trim_copy(f[1]);
        if (product == "SF") c.instrument_type = "FUTSTK";
        else if (product == "IF") c.instrument_type = "FUTIDX";
        else if (product == "IO") c.instrument_type = "OPTIDX";
        else if (product == "SO") c.instrument_type = "OPTSTK";
        else throw LineError{fmt::format("unknown product code \"{}\"", product)};
        auto first = upper_trimmed(f[2]);
        auto second = upper_trimmed(f[21]);
        // iccl_bse_symbol picks f[2] or f[21] as symbol; when bfo is set the other one becomes the
        // interop symbol, otherwise the symbol itself does.
        c.symbol = iccl_bse_symbol ? first : second;
        auto other = iccl_bse_symbol ? second : first;
        c.interopsymbol = bfo ? other : c.symbol;
        c.expiry = expiry_dd_mon_yy(f[3]);
        c.lotsize = lot_of(f[7]);
        check_contract(c);
        return true;
    });
}

ParsedFile parse_mcx_file(std::string_view content, std::string_view exchange) {
    const bool mfo = exchange == "MFO";
    const bool bcom = exchange == "BCOM";
    Fields fields;
    return parse_lines(content, bcom ? 1 : 0, [&](std::string_view line, StagedContract& c) {
        // plain always yields at least one field, so f[0] can be read before the field count is
        // checked.
        const auto& f = fields.plain(line, ',');
        auto type_raw = f[0];
        // Lines whose type code is not taken are passed over, not rejected, which also drops
        // headers; only MFO trims the code before testing it.
        if (mfo) {
            auto t = trim_copy(type_raw);
            if (!IsFuture(t) && !IsOption(t)) return false;  // header and other lines are passed over
        } else if (bcom) {
            if (type_raw != "FUTCOM" && type_raw != "OPTFUT") return false;
        } else if (type_raw != "FUTCOM" && type_raw != "OPTFUT" && type_raw != "OPTCOM" && type_raw != "FUTIDX" &&
                   type_raw != "OPTIDX") {
            return false;
        }
        // Counted after the type test, so short lines of other kinds never reach it.
        need_fields(f, mfo ? 19 : 50);
        c.instrument_type = upper_trimmed(type_raw);
        c.symbol = upper_trimmed(f[4]);
        auto exp = trim_copy(f[9]);
        // MFO expiries go through ParseDdMonYyyy, the others through ParseDdMonYy.
        auto d = mfo ? ParseDdMonYyyy(exp) : ParseDdMonYy(exp);
        if (!d) throw LineError{fmt::format("expiry \"{}\" is not a date", exp)};
        c.expiry = *d;
        c.lotsize = lot_of(f[18]);
        check_contract(c);
        if (!mfo) {
            auto& m = c.commodity_columns();
            m.multinum = m.multideno = "1";
            m.priceunit = trim_copy(f[12]);
            m.qty = m.delvunit = trim_copy(f[13]);
            m.delvlot = c.lotsize;
            m.mkttype = "F";
            // A blank or non-numeric divisor becomes "0" through leading_number and rejects the
            // line; "100" over "10" gives "10".
            m.cmultiplier = divide(leading_number(f[48]), leading_number(f[49]), "the multiplier (field 49)");
            if (bcom) {
                m.strike = leading_number(f[8]);
                // An empty option type is stored as FX; otherwise f[7] is kept untrimmed.
                m.opttype = trim_copy(f[7]).empty() ? "FX" : std::string(f[7]);
            }
        }
        return true;
    });
}

ParsedFile parse_ncom_file(std::string_view content) {
    using namespace std::chrono;
    const sys_days epoch = sys_days(year_month_day{year(1980), January, day(1)});
    // A second splitter for field 58: splitting it with fields would overwrite the vector f refers
    // to.
    Fields fields, lot_parts;
    return parse_lines(content, 1, [&](std::string_view line, StagedContract& c) {
        const auto& f = fields.plain(line, '|');
        need_fields(f, 59);
        auto code = std::string(f[2]);
        auto kind = code.substr(0, 3);
        // Only codes starting with FUT or OPT are taken, becoming FUTCOM or OPTCOM; the line whose
        // f[3] is 11NSETEST is passed over.
        if ((kind != "FUT" && kind != "OPT") || f[3] == "11NSETEST") return false;
        c.instrument_type = kind + "COM";
        c.symbol = upper_trimmed(f[3]);
        auto secs = whole_number(f[6]);
        if (!secs) throw LineError{fmt::format("expiry \"{}\" is not a number of seconds", trim_copy(f[6]))};
        // Field 6 is whole seconds after the epoch above; the division drops any partial day, so
        // 172800 and 200000 seconds both land two days after it.
        c.expiry = year_month_day(epoch + days(std::stoll(*secs) / 86400));
        const auto& parts = lot_parts.plain(f[58], ';');
        if (parts.size() < 2) throw LineError{"field 58 holds no \";\""};
        auto a = decimal_number(parts[0]), b = decimal_number(parts[1]);
        if (!a || !b) throw LineError{fmt::format("lot size parts \"{}\" are not numbers", std::string(f[58]))};
        // The lot is the second part divided by the first: "10;100" gives "10".
        c.lotsize = divide(*b, *a, "the lot size (field 58)");
        check_contract(c);
        auto& m = c.commodity_columns();
        m.cmultiplier = m.multinum = m.multideno = "1";
        m.strike = "0";
        m.opttype = "FX";
        // status keeps the whole contract code from f[2].
        m.status = code;
        return true;
    });
}

ParsedFile parse_ncdex_file(std::string_view content) {
    Fields fields;
    return parse_lines(content, 0, [&](std::string_view line, StagedContract& c) {
        const auto& f = fields.plain(line, ',');
        need_fields(f, 14);
        c.instrument_type = upper_trimmed(f[1]);
        c.symbol = upper_trimmed(f[2]);
        auto exp = trim_copy(f[3]);
        auto d = ParseDdMonYy(exp);
        // Three expiry forms are tried in turn, and the first that parses wins.
        if (!d) d = ParseDdMonYyyy(exp);
        if (!d) d = db::parse_date_format(exp, "DD-MM-YYYY");
        if (!d) throw LineError{fmt::format("expiry \"{}\" is not a date", exp)};
        c.expiry = *d;
        c.lotsize = lot_of(f[13]);
        check_contract(c);
        c.commodity_columns().cmultiplier =
            divide(leading_number(f[7]), leading_number(f[8]), "the multiplier (field 8)");
        return true;
    });
}

ParsedFile parse_icex_file(std::string_view content) {
    Fields fields;
    return parse_lines(content, 1, [&](std::string_view line, StagedContract& c) {
        const auto& f = fields.plain(line, ',');
        // Tested before the field count, so short lines with another first field are passed over.
        if (trim_copy(f[0]) != "0") return false;  // futures only
        need_fields(f, 13);
        c.instrument_type = "FUTCOM";
        c.symbol = upper_trimmed(f[3]);
        auto exp = trim_copy(f[9]);
        auto d = db::parse_date_format(exp, "DDMMYYYY");
        // The length check holds the date text to exactly eight characters.
        if (!d || exp.size() != 8) throw LineError{fmt::format("expiry \"{}\" is not a date (ddmmyyyy)", exp)};
        c.expiry = *d;
        c.lotsize = "1";
        check_contract(c);
        auto& m = c.commodity_columns();
        m.cmultiplier = leading_number(f[10]);
        m.multinum = m.multideno = "1";
        m.priceunit = trim_copy(f[11]);
        m.qty = trim_copy(f[12]);
        m.mkttype = "F";
        m.uniqueid = upper_trimmed(f[1]);
        if (m.uniqueid.size() > 10) throw LineError{fmt::format("contract id \"{}\" is too long", m.uniqueid)};
        return true;
    });
}

// ---- applying --------------------------------------------------------------

namespace {

// The staged contracts that the master lacks for the exchange ($1), expiring
// after $2 when given. {0} is the contract table, {1} an ON CONFLICT clause.
constexpr const char* kInsertMissing =
    "INSERT INTO {0} (exchange, instrument_type, symbol, expirydate, contname, lotsize, interopsymbol, cmultiplier, "
    "strike, opttype, multinum, multideno, priceunit, qty, delvlot, delvunit, mkttype, status, uniqueid) "
    "SELECT $1::text, g.instrument_type, g.symbol, g.expirydate, g.contname, g.lotsize, g.interopsymbol, "
    "g.cmultiplier, g.strike, g.opttype, g.multinum, g.multideno, g.priceunit, g.qty, g.delvlot, g.delvunit, "
    "g.mkttype, g.status, g.uniqueid "
    "FROM contract_stage g "
    "WHERE ($2::date IS NULL OR g.expirydate > $2::date) "
    "AND NOT EXISTS (SELECT 1 FROM {0} c WHERE c.contname = g.contname AND COALESCE(c.exchange, 'NFO') = $1::text) "
    "{1}";

}  // namespace

ApplyResult apply_staged_contracts(Session& s, const std::vector<StagedContract>& rows, const ApplyPolicy& pol) {
    auto& con = s.db();
    const auto contracts = s.table("CONTRACTS");
    ApplyResult r;
    // Every step below, from replacing the stage to the last insert, runs under this guard; an
    // exception anywhere rolls all of it back.
    db::Transaction tx(con);
    // A caller's open transaction may still hold the tables of an earlier run.
    for (const char* t : {"contract_stage"})
        if (!con.exec("SELECT to_regclass($1) IS NULL", {std::string("pg_temp.") + t}).value<bool>())
            con.exec(std::string("DROP TABLE pg_temp.") + t);
    // ON COMMIT DROP removes the stage when the enclosing transaction commits.
    con.exec(
        "CREATE TEMPORARY TABLE contract_stage (instrument_type text, symbol text, expirydate date, "
        "contname text, lotsize numeric, interopsymbol text, cmultiplier numeric, strike numeric, opttype text, "
        "multinum numeric, multideno numeric, priceunit text, qty text, delvlot numeric, delvunit text, "
        "mkttype text, status text, uniqueid text) ON COMMIT DROP");
    auto grouped = group_by_name(rows, pol.largest_lot);
    // Files without commodity columns send only the others; the rest of the
    // stage stays null.
    const bool commodity =
        std::any_of(rows.begin(), rows.end(), [](const StagedContract& c) { return c.commodity != nullptr; });
    std::string columns = "instrument_type, symbol, expirydate, contname, lotsize, interopsymbol";
    if (commodity)
        columns += ", cmultiplier, strike, opttype, multinum, multideno, priceunit, qty, delvlot, delvunit, mkttype, "
                   "status, uniqueid";
    con.copy_in("COPY contract_stage (" + columns + ") FROM STDIN", [&](const db::Connection::CopyWriter& write) {
        std::string buf;
        // One COPY line per grouped contract: tab-separated fields through append_copy_field, the
        // expiry as yyyy-mm-dd, lot, multiplier and status from the group, and the rest from the
        // contract's first line.
        for (const auto& g : grouped) {
            const auto& c = *g.first;
            buf.clear();
            db::append_copy_field(buf, c.instrument_type);
            buf += '\t';
            db::append_copy_field(buf, c.symbol);
            fmt::format_to(std::back_inserter(buf), "\t{:04d}-{:02d}-{:02d}", int(c.expiry.year()),
                           unsigned(c.expiry.month()), unsigned(c.expiry.day()));
            for (const std::string* v : {&c.contname, g.lotsize, &c.interopsymbol}) {
                buf += '\t';
                db::append_copy_field(buf, *v);
            }
            if (commodity) {
                const auto& m = commodity_of(c);
                for (const std::string* v : {g.cmultiplier, &m.strike, &m.opttype, &m.multinum, &m.multideno,
                                             &m.priceunit, &m.qty, &m.delvlot, &m.delvunit, &m.mkttype, g.status,
                                             &m.uniqueid}) {
                    buf += '\t';
                    db::append_copy_field(buf, *v);
                }
            }
            write(buf);
        }
    });
    // Planned with the stage's real row count and expiry spread, the joins
    // below hash instead of looping over a master whose statistics are stale
    // (say, gathered while it held other exchanges). A small sample of the two
    // columns they filter on is enough; analyzing every column took longer
    // than the joins.
    con.exec("ALTER TABLE contract_stage ALTER contname SET STATISTICS 10, ALTER expirydate SET STATISTICS 10");
    con.exec("ANALYZE contract_stage (contname, expirydate)");
    // Each chosen column goes into both the SET list and an OR of IS DISTINCT FROM tests, so rows
    // already equal are not rewritten and updated counts only changed rows; with lot size and
    // status chosen, the WHERE ends "AND (c.lotsize IS DISTINCT FROM g.lotsize OR c.status IS
    // DISTINCT FROM g.status)".
    if (pol.update_lot_size || pol.update_multiplier || pol.update_status) {
        std::vector<std::string> sets, differs;
        if (pol.update_lot_size) {
            sets.push_back("lotsize = g.lotsize");
            differs.push_back("c.lotsize IS DISTINCT FROM g.lotsize");
        }
        if (pol.update_multiplier) {
            sets.push_back("cmultiplier = g.cmultiplier");
            differs.push_back("c.cmultiplier IS DISTINCT FROM g.cmultiplier");
        }
        if (pol.update_status) {
            sets.push_back("status = g.status");
            differs.push_back("c.status IS DISTINCT FROM g.status");
        }
        // Every master row of the name on the exchange is updated, a null exchange counting as
        // NFO.
        r.updated = con.exec(fmt::format("UPDATE {} c SET {} FROM contract_stage g "
                                         "WHERE c.contname = g.contname AND COALESCE(c.exchange, 'NFO') = $1 "
                                         "AND ({})",
                                         contracts, fmt::join(sets, ", "), fmt::join(differs, " OR ")),
                         {pol.exchange})
                        .affected();
    }
    if (pol.insert_new) {
        // The missing contracts go in without ON CONFLICT, whose per-row
        // speculative insertion costs more than the insert itself. Only a
        // contract another session adds meanwhile, or one held under the key
        // that the exchange match misses (no exchange given), can clash; then
        // the insert runs again, passing over what exists.
        auto insert = [&](std::string_view on_conflict) {
            return con.exec(fmt::format(kInsertMissing, contracts, on_conflict), {pol.exchange, pol.insert_after})
                .affected();
        };
        // Nested inside tx, this guard works through a savepoint, so rolling back the failed
        // insert leaves the outer transaction usable for the retry; any error other than a unique
        // violation propagates and rolls everything back.
        db::Transaction attempt(con);
        try {
            r.inserted = insert("");
            attempt.commit();
        } catch (const db::Error& e) {
            if (!e.is_unique_violation()) throw;
            attempt.rollback();
            r.inserted = insert("ON CONFLICT DO NOTHING");
        }
    }
    // BFO contracts whose symbol starts with SENSEX are copied as NFO rows when no NFO row of that
    // name exists; DISTINCT ON with ORDER BY row_id takes the earliest stored row of each name.
    if (pol.copy_sensex_to_nfo) {
        con.exec(fmt::format(
            "INSERT INTO {0} (exchange, instrument_type, symbol, expirydate, contname, lotsize, interopsymbol, rcode, "
            "bcode, uniqueid, cmultiplier, strike, opttype, multinum, multideno, priceunit, qty, delvlot, delvunit, "
            "mkttype, status) "
            "SELECT DISTINCT ON (b.contname) 'NFO', b.instrument_type, b.symbol, b.expirydate, b.contname, "
            "b.lotsize, b.interopsymbol, b.rcode, b.bcode, b.uniqueid, b.cmultiplier, b.strike, b.opttype, "
            "b.multinum, b.multideno, b.priceunit, b.qty, b.delvlot, b.delvunit, b.mkttype, b.status "
            "FROM {0} b WHERE b.exchange = 'BFO' AND b.symbol LIKE 'SENSEX%' "
            "AND NOT EXISTS (SELECT 1 FROM {0} n WHERE n.contname = b.contname AND COALESCE(n.exchange, 'NFO') = "
            "'NFO') "
            "ORDER BY b.contname, b.row_id "
            "ON CONFLICT DO NOTHING",
            contracts));
    }
    // Committing the outermost guard also drops the stage table.
    tx.commit();
    return r;
}

// ---- the window's Import ---------------------------------------------------

namespace {

bool read_file(const std::string& path, std::string& content) {
    std::error_code ec;
    // An empty path, a missing file or anything other than a regular file reads as failure.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read straight into a string of the file's size, not through a stream
    // buffer and a copy.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    // The read falls short when the file shrank, so the string is cut to what arrived; a stream
    // still good afterwards had more bytes, which are appended.
    content.resize(size);
    in.read(content.data(), std::streamsize(size));
    content.resize(size_t(in.gcount()));
    if (in) content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());  // it grew
    // Reaching end of file sets eof and fail but not bad, so an ordinary read still succeeds.
    return !in.bad();
}

}  // namespace

ContractImportResult ImportContractMaster(Session& s, const ContractImportInput& in, Prompter& p) {
    RunGuard one_at_a_time(s, "contract master import");
    ContractImportResult result;
    const std::string& ex = in.exchange;
    const bool commodity = ex == "BCOM" || ex == "MCXCO" || ex == "NCOM" || ex == "NCDEX" || ex == "ICEX";
    const bool known = in.new_cn01 || commodity || ex == "BFO" || ex == "MFO" || ex == "NFO";
    // new_cn01 makes any exchange known; an unknown one returns the default result at once,
    // without a prompt.
    if (!known) return result;

    std::string content;
    // Only commodity imports prompt for a missing path this way; the others fall through to
    // read_file, which fails on an empty path.
    if (commodity && !in.new_cn01 && in.file.empty()) {
        p.message("Specify the file to import.");
        return result;
    }
    if (!read_file(in.file, content)) {
        p.validate("Missing or Invalid File!");
        return result;
    }
    const db::Date reference = ParseDate(in.date);

    ParsedFile parsed;
    ApplyPolicy pol;
    pol.exchange = ex;
    if (in.new_cn01) {
        parsed = parse_bse_cn01_file(content, in.iccl_bse_symbol, ex == "BFO");
        pol.update_lot_size = false;
        pol.largest_lot = true;
        pol.copy_sensex_to_nfo = true;
    } else if (ex == "BFO") {
        parsed = parse_bse_eqd_file(content, in.new_bsefo);
        pol.largest_lot = true;
    } else if (ex == "NFO") {
        parsed = parse_nse_contract_file(content);
        // Loader files keep the largest lot per name and update lot sizes only when the file name
        // starts with F_CN01_NSE; other NFO files insert only contracts expiring after the given
        // date, and drop interop symbols.
        if (in.using_loader) {
            pol.largest_lot = true;
            auto name = std::filesystem::path(in.file).filename().string();
            pol.update_lot_size = name.rfind("F_CN01_NSE", 0) == 0;
        } else {
            pol.insert_after = reference;
            for (auto& r : parsed.rows) r.interopsymbol.clear();
        }
    } else if (ex == "MFO" || ex == "BCOM" || ex == "MCXCO") {
        parsed = parse_mcx_file(content, ex);
        pol.insert_after = reference;
        pol.update_multiplier = ex != "MFO";
    } else if (ex == "NCOM") {
        parsed = parse_ncom_file(content);
        pol.update_multiplier = pol.update_status = true;
    } else if (ex == "NCDEX") {
        parsed = parse_ncdex_file(content);
        pol.insert_after = reference;
        pol.update_lot_size = false;
    } else if (ex == "ICEX") {
        parsed = parse_icex_file(content);
        pol.insert_after = reference;
        pol.update_multiplier = true;
    }
    result.lines_read = parsed.lines_read;
    result.rejected = parsed.rejected;
    // Any rejected line aborts the whole import before the database is touched, listing the
    // rejects.
    if (!parsed.rejected.empty()) {
        db::LoadReport rep;
        rep.rejected = parsed.rejected;
        p.error("import Aborted\n" + rep.describe_rejects());
        return result;
    }
    // The total is the number of parsed rows, before grouping by name.
    p.progress("Importing contracts", 0, long(parsed.rows.size()));
    auto applied = apply_staged_contracts(s, parsed.rows, pol);
    result.ran = true;
    // records counts inserted contracts only; updates go to updated.
    result.records = applied.inserted;
    result.updated = applied.updated;
    p.message("File Successfully Imported");
    return result;
}

// ---- double contracts ------------------------------------------------------

std::vector<std::string> ListDoubleContracts(Session& s, std::string_view exchange, const db::Date& from) {
    // Names stored more than once for the exchange among contracts expiring on or after from, a
    // null exchange counting as NFO.
    auto res = s.db().exec(fmt::format("SELECT contname FROM {} WHERE expirydate >= $1 "
                                       "AND COALESCE(exchange, 'NFO') = $2 "
                                       "GROUP BY contname HAVING count(*) > 1 ORDER BY contname",
                                       s.table("CONTRACTS")),
                           {from, exchange});
    std::vector<std::string> out;
    for (auto row : res) out.push_back(row[0].text());
    return out;
}

long long DeleteDoubleContracts(Session& s, std::string_view exchange, const db::Date& from) {
    auto& con = s.db();
    db::Transaction tx(con);
    // Within each name the lowest row_id survives: rows 5, 9 and 12 of one name lose 9 and 12, and
    // 2 is returned. Rows expiring before from are neither counted nor deleted.
    auto n = con.exec(fmt::format("DELETE FROM {0} WHERE row_id IN ("
                                  "  SELECT row_id FROM (SELECT row_id, row_number() OVER "
                                  "    (PARTITION BY contname ORDER BY row_id) AS rn FROM {0} "
                                  "    WHERE expirydate >= $1 AND COALESCE(exchange, 'NFO') = $2) d "
                                  "  WHERE rn > 1)",
                                  s.table("CONTRACTS")),
                      {from, exchange})
                 .affected();
    tx.commit();
    return n;
}

}  // namespace tarvex::contracts
