/*
 * Builds and takes apart contract names and their DDMONYYYY expiry form, using the fixed English
 * table kMonths in both directions so names never depend on locale. The parsers check every field
 * through digits, month_of and make_date, and return nullopt on any failure. ContractNameSql
 * produces the same name inside a SQL statement.
 */
#include "masters/contracts/contract_name.h"

#include "db/bulk_load.h"

#include <array>
#include <cctype>
#include <fmt/format.h>

namespace tarvex::contracts {

namespace {

// The index is the month minus one; FormatDdMonYyyy and month_of both rely on this order.
constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Needs exactly three letters, compared after upper-casing, so "jan" and "Jan" both give 1.
std::optional<unsigned> month_of(std::string_view abbrev) {
    if (abbrev.size() != 3) return std::nullopt;
    std::string up = upper_copy(abbrev);
    for (unsigned i = 0; i < kMonths.size(); ++i)
        if (up == kMonths[i]) return i + 1;
    return std::nullopt;
}

// Accepts digits only, with no sign or blanks: "07" gives 7, while "" and "7a" give nullopt.
std::optional<int> digits(std::string_view s) {
    if (s.empty()) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<db::Date> make_date(int y, unsigned m, int d) {
    db::Date date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(unsigned(d))};
    // ok() rejects impossible days, so "30FEB2021" parses to nullopt.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

std::string trim_copy(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool is_number_text(std::string_view v) { return db::is_decimal_text(v); }

std::string upper_copy(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string FormatDdMonYyyy(const db::Date& d) {
    return fmt::format("{:02d}{}{:04d}", unsigned(d.day()), kMonths[unsigned(d.month()) - 1], int(d.year()));
}

std::optional<db::Date> ParseDdMonYyyy(std::string_view t) {
    // Fixed positions: characters 0-1 are the day, 2-4 the month and 5-8 the year.
    if (t.size() != 9) return std::nullopt;
    auto d = digits(t.substr(0, 2));
    auto m = month_of(t.substr(2, 3));
    auto y = digits(t.substr(5, 4));
    if (!d || !m || !y) return std::nullopt;
    return make_date(*y, *m, *d);
}

// For "28-Jan-21", the dashes at 2 and 6 split off day "28", month "Jan" and year "21", which
// becomes 2021. The day part may have any number of digits.
std::optional<db::Date> ParseDdMonYy(std::string_view t) {
    auto p1 = t.find('-');
    auto p2 = p1 == std::string_view::npos ? p1 : t.find('-', p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    auto d = digits(t.substr(0, p1));
    auto m = month_of(t.substr(p1 + 1, p2 - p1 - 1));
    auto ytext = t.substr(p2 + 1);
    auto y = digits(ytext);
    if (!d || !m || !y || (ytext.size() != 2 && ytext.size() != 4)) return std::nullopt;
    return make_date(ytext.size() == 2 ? 2000 + *y : *y, *m, *d);
}

std::string ContractName(std::string_view instrument_type, std::string_view symbol, const db::Date& expiry) {
    return upper_copy(trim_copy(instrument_type) + trim_copy(symbol) + FormatDdMonYyyy(expiry));
}

std::optional<db::Date> ExpiryFromName(std::string_view contname) {
    if (contname.size() < 9) return std::nullopt;
    return ParseDdMonYyyy(contname.substr(contname.size() - 9));
}

std::string SymbolFromName(std::string_view contname) {
    // Assumes a six-character type and a nine-character expiry: "FUTIDXABC28JAN2021" (18
    // characters) gives substr(6, 3) = "ABC". Any name of 15 characters or fewer gives empty.
    if (contname.size() <= 15) return {};
    return std::string(contname.substr(6, contname.size() - 15));
}

// substr returns a shorter text whole, so names under three characters compare unequal and yield
// false.
bool IsFuture(std::string_view n) { return n.substr(0, 3) == "FUT"; }
bool IsOption(std::string_view n) { return n.substr(0, 3) == "OPT"; }

std::string ContractNameSql(std::string_view type_sql, std::string_view symbol_sql, std::string_view date_sql) {
    return fmt::format("upper(trim({}) || trim({}) || to_char({}, 'DDMONYYYY'))", type_sql, symbol_sql, date_sql);
}

}  // namespace tarvex::contracts
