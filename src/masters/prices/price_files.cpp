/*
 * Reads daily price files into lines, turns their fields into canonical number and date text, and
 * loads parsed price rows into the session's price, contract and symbol tables. read_price_file
 * yields the lines, and the text helpers normalise single fields. store_prices COPYs rows into
 * FODAILYPRICE and then rebuilds the temporary price_stage table. insert_staged_prices,
 * insert_expiring_underlyings and open_staged_contracts read price_stage, so they must run after
 * store_prices in the same transaction, because every temp table here is created ON COMMIT DROP.
 * The other steps work directly on the session's tables, and finish, imported and aborted build
 * the ImportResult and report it through the Prompter.
 */
#include "masters/prices/price_files.h"

#include "common/db/primitives.h"
#include "common/exchange/exchange_lists.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace tarvex::prices {

// Shrinks the view past leading and trailing whitespace, so the result points into the caller's
// buffer, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits on every delimiter with no quoting and keeps empty fields: "a,,b" gives "a", "", "b", a
// trailing delimiter adds a final empty field, and an empty line gives one empty field.
std::vector<std::string_view> split_plain(std::string_view line, char delimiter) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (true) {
        size_t next = line.find(delimiter, i);
        out.push_back(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
        if (next == std::string_view::npos) break;
        i = next + 1;
    }
    return out;
}

// Splits comma fields that may be double-quoted, then copies each view into an owned string so the
// result does not depend on line or the local scratch buffer.
std::vector<std::string> split_quoted(std::string_view line) {
    std::vector<std::string> scratch;
    auto views = db::split_fields(line, ',', '"', scratch);
    return {views.begin(), views.end()};
}

// Normalises a signed decimal. For example, " -007.500 " trims to "-007.500", drops the sign to
// give "007.500", strips trailing zeros to give "007.5", strips leading zeros to give "7.5", and
// returns "-7.5".
std::string canonical_number(std::string_view number) {
    std::string n(trim(number));
    bool neg = false;
    if (!n.empty() && (n[0] == '+' || n[0] == '-')) {
        neg = n[0] == '-';
        n.erase(0, 1);
    }
    // Trailing zeros are stripped only after a decimal point, otherwise "100" would become "1".
    if (n.find('.') != std::string::npos) {
        while (!n.empty() && n.back() == '0') n.pop_back();
        if (!n.empty() && n.back() == '.') n.pop_back();
    }
    size_t z = 0;
    while (z + 1 < n.size() && n[z] == '0' && n[z + 1] != '.') ++z;
    n.erase(0, z);
    // An empty result, as from "-" alone, or a bare fraction such as ".5" gets a leading zero,
    // giving "0" and "0.5".
    if (n.empty() || n[0] == '.') n.insert(0, "0");
    // Zero returns without its sign, so "-0.00" and "+0" both give "0".
    if (n == "0") return n;
    return neg ? "-" + n : n;
}

// Takes an optional sign and the longest run of digits with at most one point after leading
// whitespace, and ignores the rest: "  12.50abc" gives "12.5", "1.2.3" gives "1.2", and a field
// with no digit gives "0".
std::string leading_number(std::string_view field) {
    std::string digits;
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) digits.push_back(field[i++]);
    bool any = false, point = false;
    for (; i < field.size(); ++i) {
        char c = field[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits.push_back(c);
            any = true;
        } else if (c == '.' && !point) {
            digits.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    return any ? canonical_number(digits) : "0";
}

// Unlike leading_number, the whole trimmed field must be a signed decimal. "1e5", ".", "-" and ""
// give nullopt, and "+3.10" gives "3.1".
std::optional<std::string> number_text(std::string_view field) {
    auto v = trim(field);
    if (v.empty()) return std::nullopt;
    size_t i = (v[0] == '-' || v[0] == '+') ? 1 : 0;
    bool any = false, point = false;
    for (; i < v.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(v[i]))) any = true;
        else if (v[i] == '.' && !point) point = true;
        else return std::nullopt;
    }
    if (!any) return std::nullopt;
    return canonical_number(v);
}

std::optional<db::Date> parse_file_date(std::string_view text, std::string_view format) {
    return db::parse_date_format(trim(text), format);
}

// Tries the forms in the listed order and returns the first that parses, so the order decides
// which form wins when a text fits more than one; nullopt if none fits.
std::optional<db::Date> parse_any_date(std::string_view text) {
    static const char* forms[] = {"DD-MON-YYYY", "DD-MM-YYYY", "DDMONYYYY", "DD MON YYYY", "YYYY-MM-DD", "DD/MM/YYYY"};
    for (auto f : forms)
        if (auto d = parse_file_date(text, f)) return d;
    return std::nullopt;
}

namespace {
// Indexed by month minus one.
constexpr const char* kMonTitle[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

// Expects a valid date, since the month indexes the table directly; day 5 of month 3 gives
// "05-Mar-" followed by the zero-padded four-digit year.
std::string dd_mon_yyyy(const db::Date& d) {
    return fmt::format("{:02d}-{}-{:04d}", unsigned(d.day()), kMonTitle[unsigned(d.month()) - 1], int(d.year()));
}

// Listed exchanges keep their full name and any other gives its first letter ("NFO" gives "N"); an
// empty exchange gives "N". std::less<> lets count take the string_view without building a string.
std::string symbol_price_code(std::string_view exchange) {
    static const std::set<std::string, std::less<>> written_out = {"NCDEX", "MCXCO", "BCOM", "NCOM", "ICEX"};
    if (written_out.count(exchange)) return std::string(exchange);
    return exchange.empty() ? std::string("N") : std::string(exchange.substr(0, 1));
}

// Gives nullopt for a blank path, a path that is not a regular file, or a file that cannot be
// opened. Otherwise reads the whole file in binary and splits it on '\n', dropping one trailing
// '\r' per line so CRLF and LF files give the same lines.
std::optional<PriceFile> read_price_file(std::string_view path) {
    if (trim(path).empty()) return std::nullopt;
    std::filesystem::path p{std::string(path)};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content;
    // A failed size lookup only skips the reserve; the read itself still happens.
    auto size = std::filesystem::file_size(p, ec);
    if (!ec) content.reserve(size);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    PriceFile f;
    f.name = p.filename().string();
    f.lines.reserve(size_t(std::count(content.begin(), content.end(), '\n')) + 1);
    std::string_view rest(content);
    // A final newline adds no empty last line, and an empty file gives no lines at all.
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        auto line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f.lines.emplace_back(line);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return f;
}

// Puts the reject lines into a LoadReport only to reuse its describe_rejects text under the
// "import Aborted" heading.
void show_import_aborted(Prompter& p, const Rejects& r) {
    db::LoadReport report;
    report.rejected = r.lines;
    p.error("import Aborted\n\n" + report.describe_rejects());
}

// The message is stored in the result even when empty, but it is shown with the given kind only
// when non-empty.
ImportResult finish(Prompter& p, ImportOutcome outcome, MsgKind kind, std::string_view text, long long records) {
    ImportResult r;
    r.outcome = outcome;
    r.records = records;
    r.message = std::string(text);
    if (!text.empty()) p.show(kind, text);
    return r;
}

// silent suppresses only the prompt; the result still carries the text and the record count.
ImportResult imported(Prompter& p, bool silent, std::string_view text, long long records) {
    ImportResult r;
    r.outcome = ImportOutcome::Imported;
    r.records = records;
    r.message = std::string(text);
    if (!silent) p.message(text);
    return r;
}

// Shows the rejects to the user and also returns them in the result, so callers can report them
// again.
ImportResult aborted(Prompter& p, const Rejects& rejects) {
    show_import_aborted(p, rejects);
    ImportResult r;
    r.outcome = ImportOutcome::Aborted;
    r.message = "import Aborted";
    r.rejected = rejects.lines;
    return r;
}

void reject_repeated_contracts(const std::vector<PriceRow>& rows, Rejects& r) {
    // Date, contract, strike and option type as the unique key reads them (a
    // null strike is 0, a null option type "FF").
    std::unordered_map<std::string, long> seen;
    seen.reserve(rows.size());
    std::string key;
    for (auto& row : rows) {
        const std::string_view strike = row.strike.empty() ? std::string_view("0") : std::string_view(row.strike);
        const std::string_view type = row.opttype.empty() ? std::string_view("FF") : std::string_view(row.opttype);
        // Starts the key with the day count, then adds each part with its length, e.g. day count
        // 19800, "NIFTY", empty strike, "CE" gives "19800;5:NIFTY;1:0;2:CE". The lengths keep
        // parts that contain ';' or ':' from running into one another.
        key = std::to_string(std::chrono::sys_days(row.wdate).time_since_epoch().count());
        for (std::string_view part : {std::string_view(row.contname), strike, type}) {
            key += ';';
            key += std::to_string(part.size());
            key += ':';
            key += part;
        }
        // The first row with a key keeps it; each later one is rejected and names the line of that
        // first row.
        auto [it, fresh] = seen.try_emplace(key, row.line);
        if (!fresh)
            r.add(row.line, fmt::format("the contract {} (strike {}, type {}) stands on line {} already", row.contname,
                                        strike, row.opttype, it->second));
    }
}

// Rows with a null exchange count as 'NFO', so deleting for "NFO" also removes them. Returns the
// number of rows deleted.
long long delete_daily_prices(Session& s, const db::Date& d, std::string_view exchange) {
    return s.db()
        .exec("DELETE FROM " + s.table("FODAILYPRICE") + " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2",
              {d, exchange})
        .affected();
}

// An empty code deletes for every exchange, with a null exchange counted as 'N', and an empty
// symbol list deletes every symbol of the date. The array's placeholder is $2 or $3, depending on
// whether the code took $2.
long long delete_symbol_prices(Session& s, const db::Date& d, std::string_view code,
                               const std::vector<std::string>& symbols) {
    std::string sql = "DELETE FROM " + s.table("FOSYMBOLCLOSPRICE") + " WHERE wdate = $1";
    std::vector<db::Param> params{d};
    if (!code.empty()) {
        sql += " AND COALESCE(exchange, 'N') = $2";
        params.emplace_back(code);
    }
    if (!symbols.empty()) {
        sql += fmt::format(" AND symbol = ANY(${}::text[])", params.size() + 1);
        params.emplace_back(sql_text_array(symbols));
    }
    return s.db().exec(sql, params).affected();
}

namespace {

// Writes one field in PostgreSQL COPY text form: an empty value becomes \N (NULL), and backslash,
// tab, newline and carriage return are escaped so each row stays one line with its fields apart.
void put_text(std::string& out, std::string_view v) {
    if (v.empty()) {
        out += "\\N";
        return;
    }
    for (char c : v) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
}

// Drops a temporary table of an earlier step of the same transaction.
void drop_temp(db::Connection& con, std::string_view name) {
    // The pg_temp. prefix makes to_regclass look only in the session's temp schema and yield NULL
    // when the table is absent, so DROP runs only on an existing table.
    auto r = con.exec("SELECT to_regclass($1) IS NOT NULL", {"pg_temp." + std::string(name)});
    if (r.value<bool>()) con.exec("DROP TABLE pg_temp." + db::quote_ident(name));
}

}  // namespace

namespace {

// One COPY text line of a price row; `staged` adds the columns of the run's
// staging table (line number and the contract step's columns).
void copy_line(std::string& line, const PriceRow& r, std::string_view exchange, bool staged) {
    line.clear();
    // The first column is the line number when staging and the exchange otherwise; the order that
    // follows must match kPriceColumns and the column lists of both COPY statements.
    if (staged) {
        line += std::to_string(r.line);
    } else {
        put_text(line, exchange);
    }
    line += '\t';
    line += db::iso_date(r.wdate);
    for (std::string_view v : {std::string_view(r.contname), std::string_view(r.strike), std::string_view(r.opttype),
                               std::string_view(r.closprice)}) {
        line += '\t';
        put_text(line, v);
    }
    line += '\t';
    // A missing expiry becomes NULL.
    if (r.expiry) line += db::iso_date(*r.expiry);
    else line += "\\N";
    for (std::string_view v : {std::string_view(r.rate_option), std::string_view(r.sym), std::string_view(r.nsesymbol),
                               std::string_view(r.opn_interest), std::string_view(r.filler1),
                               std::string_view(r.filler2)}) {
        line += '\t';
        put_text(line, v);
    }
    // A direct load ends after filler2; only the staging table has the contract columns.
    if (!staged) return;
    for (std::string_view v : {std::string_view(r.instrument_type), std::string_view(r.symbol),
                               std::string_view(r.lotsize), std::string_view(r.underlying)}) {
        line += '\t';
        put_text(line, v);
    }
}

// Shared by the COPY into FODAILYPRICE and the one into price_stage, in the order copy_line
// writes.
constexpr const char* kPriceColumns =
    "wdate, contname, strikeprice, optiontype, closprice, expirydate, rate_option, sym, nsesymbol, opn_intrest, "
    "filler1, filler2";

}  // namespace

// Replaces any price_stage already made in this transaction and fills it with the given rows.
// Every reader must run before the transaction ends, because the table is dropped at commit.
void stage_prices(Session& s, const std::vector<PriceRow>& rows) {
    auto& con = s.db();
    drop_temp(con, "price_stage");
    con.exec(
        "CREATE TEMP TABLE price_stage (line_no bigint, wdate date, contname varchar(60), strikeprice numeric, "
        "optiontype varchar(10), closprice numeric, expirydate date, rate_option numeric, sym varchar(30), "
        "nsesymbol varchar(50), opn_intrest numeric, filler1 varchar(50), filler2 varchar(50), "
        "instrument_type varchar(10), symbol varchar(30), lotsize numeric, underlying numeric) ON COMMIT DROP");
    con.copy_in(fmt::format("COPY pg_temp.price_stage (line_no, {}, instrument_type, symbol, lotsize, underlying) "
                            "FROM STDIN",
                            kPriceColumns),
                [&](const db::Connection::CopyWriter& put) {
                    std::string line;
                    for (auto& r : rows) {
                        copy_line(line, r, {}, true);
                        put(line);
                    }
                });
}

long long store_prices(Session& s, const std::vector<PriceRow>& rows, std::string_view exchange) {
    long long n = s.db().copy_in(fmt::format("COPY {} (exchange, {}) FROM STDIN", s.table("FODAILYPRICE"), kPriceColumns),
                                 [&](const db::Connection::CopyWriter& put) {
                                     std::string line;
                                     for (auto& r : rows) {
                                         copy_line(line, r, exchange, false);
                                         put(line);
                                     }
                                 });
    // What the contract step and the expiry-day underlying prices read: one
    // row per contract with its greatest lot size, and the rows expiring on
    // their own date with a price of the underlying.
    std::vector<PriceRow> staged;
    std::map<std::string, size_t> by_name;
    // Compares lot sizes as numbers, so "100" beats "75" even though it sorts lower as text. An
    // empty new value never wins, and any non-empty one beats an empty current value.
    auto greater = [](const std::string& a, const std::string& b) {
        if (b.empty()) return false;
        if (a.empty()) return true;
        return std::stod(b) > std::stod(a);
    };
    for (auto& r : rows) {
        // Rows that expire on their own trade date and carry a non-zero underlying price are
        // staged one by one and never merged by name.
        if (r.expiry && *r.expiry == r.wdate && !r.underlying.empty() && r.underlying != "0") {
            staged.push_back(r);
            continue;
        }
        // The first row of each contract name is kept whole, and later rows can only raise its lot
        // size: "50", "", "75" ends with 75.
        auto [it, fresh] = by_name.try_emplace(r.contname, staged.size());
        if (fresh) staged.push_back(r);
        else if (greater(staged[it->second].lotsize, r.lotsize)) staged[it->second].lotsize = r.lotsize;
    }
    stage_prices(s, staged);
    // Returns the count from the COPY into FODAILYPRICE, not the number of staged rows.
    return n;
}

// Copies every staged row into the given table, tagged with exchange; the line number and contract
// columns are left out.
long long insert_staged_prices(Session& s, std::string_view exchange, std::string_view table) {
    return s.db()
        .exec("INSERT INTO " + s.table(table) +
                  " (exchange, wdate, contname, strikeprice, optiontype, closprice, expirydate, rate_option, sym, "
                  "nsesymbol, opn_intrest, filler1, filler2) "
                  "SELECT $1, wdate, contname, strikeprice, optiontype, closprice, expirydate, rate_option, sym, "
                  "nsesymbol, opn_intrest, filler1, filler2 FROM pg_temp.price_stage",
              {exchange})
        .affected();
}

// Returns 0 without touching the database for no rows. With No every row is inserted. With the
// other modes a row is skipped when date, symbol and exchange already exist, and SamePrice skips
// it only if the close price is also equal, so a changed price is added alongside the old one.
long long insert_symbol_prices(Session& s, const std::vector<SymbolPrice>& rows, KeepExisting keep) {
    if (rows.empty()) return 0;
    auto& con = s.db();
    drop_temp(con, "symbol_stage");
    con.exec(
        "CREATE TEMP TABLE symbol_stage (wdate date, symbol varchar(30), closprice numeric, exchange varchar(10)) "
        "ON COMMIT DROP");
    // The COPY has no column list, so each line must follow the table's column order: date,
    // symbol, price, exchange.
    con.copy_in("COPY pg_temp.symbol_stage FROM STDIN", [&](const db::Connection::CopyWriter& put) {
        std::string line;
        for (auto& r : rows) {
            line = db::iso_date(r.wdate);
            for (std::string_view v : {std::string_view(r.symbol), std::string_view(r.closprice),
                                       std::string_view(r.exchange)}) {
                line += '\t';
                put_text(line, v);
            }
            put(line);
        }
    });
    std::string cond;
    if (keep != KeepExisting::No)
        cond = " WHERE NOT EXISTS (SELECT 1 FROM " + s.table("FOSYMBOLCLOSPRICE") +
               " c WHERE c.wdate = st.wdate AND c.symbol = st.symbol AND c.exchange = st.exchange" +
               (keep == KeepExisting::SamePrice ? " AND c.closprice = st.closprice)" : ")");
    return con
        .exec("INSERT INTO " + s.table("FOSYMBOLCLOSPRICE") +
              " (wdate, symbol, closprice, exchange) SELECT wdate, symbol, closprice, exchange FROM "
              "pg_temp.symbol_stage st" + cond)
        .affected();
}

// Among rows of the date and exchange whose option type (NULL counted as 'FF') equals
// futures_code, sets the flag on each sym's earliest-expiring rows. Flags already set on other
// rows are not cleared.
long long set_near_expiry_flag(Session& s, const db::Date& d, std::string_view exchange,
                               std::string_view futures_code) {
    const auto t = s.table("FODAILYPRICE");
    return s.db()
        .exec("UPDATE " + t +
                  " SET nearexpflag = '1' WHERE wdate = $1 AND exchange = $2 AND COALESCE(optiontype, 'FF') = $3"
                  " AND (sym, expirydate, exchange) IN (SELECT sym, MIN(expirydate), exchange FROM " +
                  t +
                  " WHERE wdate = $1 AND exchange = $2 AND COALESCE(optiontype, 'FF') = $3 GROUP BY sym, exchange)",
              {d, exchange, futures_code})
        .affected();
}

// From staged rows that expire on their trade date with a non-zero underlying and a symbol,
// inserts one row per date and symbol with the largest underlying price, tagged with code.
long long insert_expiring_underlyings(Session& s, std::string_view code) {
    return s.db()
        .exec("INSERT INTO " + s.table("FOSYMBOLCLOSPRICE") +
                  " (wdate, symbol, closprice, exchange) SELECT wdate, symbol, MAX(underlying), $1 "
                  "FROM pg_temp.price_stage WHERE wdate = expirydate AND COALESCE(underlying, 0) <> 0 "
                  "AND symbol IS NOT NULL GROUP BY wdate, symbol",
              {code})
        .affected();
}

// Takes the day's rows that expire that day and have a close price. The symbol is the contract
// name without its first 6 and last 9 characters, so a 20-character name yields 5 characters from
// position 7. which can narrow this to zero-strike rows or names starting "FUT".
long long insert_expiring_prices(Session& s, const db::Date& d, std::string_view exchange, std::string_view code,
                                 ExpiringRows which) {
    std::string cond;
    switch (which) {
        case ExpiringRows::ZeroStrike: cond = " AND COALESCE(strikeprice, 0) = 0"; break;
        case ExpiringRows::FuturesByName: cond = " AND contname LIKE 'FUT%'"; break;
        case ExpiringRows::Any: break;
    }
    return s.db()
        .exec("INSERT INTO " + s.table("FOSYMBOLCLOSPRICE") +
                  " (wdate, symbol, closprice, exchange) SELECT wdate, "
                  "substr(contname, 7, length(contname) - 15), closprice, $3 FROM " +
                  s.table("FODAILYPRICE") +
                  " WHERE wdate = $1 AND COALESCE(exchange, 'NFO') = $2 AND expirydate = wdate AND closprice IS NOT NULL" +
                  cond,
              {d, exchange, code})
        .affected();
}

// Finds the earliest expiry on or after the trade date, once for FUTIVX contracts and once for all
// others, including a NULL instrument type. Either value is empty when no contract qualifies.
NearMonths near_months(Session& s, const db::Date& trade_date) {
    auto r = s.db().exec("SELECT MIN(expirydate) FILTER (WHERE instrument_type IS DISTINCT FROM 'FUTIVX'), "
                         "MIN(expirydate) FILTER (WHERE instrument_type = 'FUTIVX') FROM " +
                             s.table("CONTRACTS") + " WHERE expirydate >= $1",
                         {trade_date});
    auto row = r.one_row();
    return {row[0].opt<db::Date>(), row[1].opt<db::Date>()};
}

// Opens contracts from price_stage and keeps FOMTMPER in step with them. Returns the number of
// distinct staged contract names.
long long open_staged_contracts(Session& s, std::string_view exchange, const NearMonths& near) {
    auto& con = s.db();
    const auto contracts = s.table("CONTRACTS");
    const auto mtm = s.table("FOMTMPER");
    drop_temp(con, "contract_combo");
    // One combo per contract name, taking the smallest text values and the largest lot size; rows
    // lacking a name or expiry are left out.
    long long combos =
        con.exec("CREATE TEMP TABLE contract_combo ON COMMIT DROP AS SELECT contname, MIN(instrument_type) "
                 "instrument_type, MIN(symbol) symbol, MIN(expirydate) expirydate, MAX(lotsize) lotsize "
                 "FROM pg_temp.price_stage WHERE contname IS NOT NULL AND expirydate IS NOT NULL GROUP BY contname")
            .affected();
    // Adds only contracts whose name is not yet present, tagged with exchange.
    con.exec("INSERT INTO " + contracts +
                 " (instrument_type, symbol, expirydate, contname, lotsize, exchange) SELECT cc.instrument_type, "
                 "cc.symbol, cc.expirydate, cc.contname, cc.lotsize, $1 FROM pg_temp.contract_combo cc "
                 "WHERE NOT EXISTS (SELECT 1 FROM " +
                 contracts + " c WHERE c.contname = cc.contname)",
             {exchange});
    // Changes an existing contract's lot size only when the staged one is non-null and differs.
    con.exec("UPDATE " + contracts +
             " c SET lotsize = cc.lotsize FROM pg_temp.contract_combo cc WHERE c.contname = cc.contname "
             "AND cc.lotsize IS NOT NULL AND c.lotsize IS DISTINCT FROM cc.lotsize");
    // Underlyings with a contract of the near month (year and month), one
    // lot size each.
    const std::string near_sql =
        "SELECT symbol, MAX(lotsize) lotsize FROM pg_temp.contract_combo WHERE symbol IS NOT NULL AND lotsize IS NOT "
        "NULL AND date_trunc('month', expirydate) = date_trunc('month', CASE WHEN instrument_type = 'FUTIVX' "
        "THEN $2::date ELSE $1::date END) GROUP BY symbol";
    // $1 is the other near month and $2 the FUTIVX one, matching the CASE in near_sql; an empty
    // month matches no symbol of its kind.
    std::vector<db::Param> months{near.other, near.futivx};
    // New underlyings get a row with mtmvalper 10, and the update below only changes the lot size
    // of existing ones.
    con.exec("INSERT INTO " + mtm + " (instrument, lotsize, mtmvalper) SELECT n.symbol, n.lotsize, 10 FROM (" +
                 near_sql + ") n WHERE NOT EXISTS (SELECT 1 FROM " + mtm + " f WHERE f.instrument = n.symbol)",
             months);
    con.exec("UPDATE " + mtm + " f SET lotsize = n.lotsize FROM (" + near_sql +
                 ") n WHERE f.instrument = n.symbol AND f.lotsize IS DISTINCT FROM n.lotsize",
             months);
    return combos;
}

}  // namespace tarvex::prices
