/*
 * Turns C++ values into the texts bound as parameters and parses the server's ISO date and
 * timestamp texts back; Param's constructors for doubles, dates and date-times use the formatters
 * here, and Field::as<Date> and as<DateTime> use the parsers.
 */
#include "db/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace tarvex::db {

std::string decimal_text(double v) {
    if (!std::isfinite(v)) return "NaN";
    char buf[64];
    // %.15g keeps at most 15 significant digits, so 0.1 + 0.2 prints "0.3"; non-finite values,
    // infinities included, give "NaN", and negative zero prints "0".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

Param::Param(double v) : text(decimal_text(v)) {}

std::string iso_date(const Date& d) {
    return fmt::format("{:04d}-{:02d}-{:02d}", int(d.year()), unsigned(d.month()), unsigned(d.day()));
}

Param::Param(const Date& d) : text(iso_date(d)) {}
Param::Param(const DateTime& t)
    : text(fmt::format("{} {:02d}:{:02d}:{:02d}", iso_date(t.date), t.hour, t.minute, t.second)) {}

namespace {
bool read_int(std::string_view s, size_t pos, size_t len, int& out) {
    // Succeeds only when all len characters form the number; a field running past the end of s
    // fails.
    if (pos + len > s.size()) return false;
    auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
    return r.ec == std::errc() && r.ptr == s.data() + pos + len;
}
}  // namespace

std::optional<Date> parse_iso_date(std::string_view s) {
    int y, m, d;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    if (!read_int(s, 0, 4, y) || !read_int(s, 5, 2, m) || !read_int(s, 8, 2, d)) return std::nullopt;
    Date date{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<DateTime> parse_iso_datetime(std::string_view s) {
    auto d = parse_iso_date(s);
    if (!d) return std::nullopt;
    DateTime t{*d};
    // Without a time part the result is midnight; anything after the seconds is not read.
    if (s.size() >= 19 && (s[10] == ' ' || s[10] == 'T')) {
        if (!read_int(s, 11, 2, t.hour) || !read_int(s, 14, 2, t.minute) || !read_int(s, 17, 2, t.second))
            return std::nullopt;
    }
    return t;
}

}  // namespace tarvex::db
