// Values crossing the db layer: bound parameters in, typed fields out.
// Oracle reads an empty text as NULL, and the whole system was written for
// that: an empty text binds as NULL and a NULL text reads as "".
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarvex::db {

using Date = std::chrono::year_month_day;

// A date with a time of day, to the second (timestamp(0) columns).
struct DateTime {
    Date date{};
    int hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

// A numeric kept in its exact decimal text, for values that must not pass
// through a double (amounts compared or stored unchanged).
struct Numeric {
    std::string text;
};

// One bound parameter: its text form, or nothing for NULL.
struct Param {
    std::optional<std::string> text;

    Param() = default;
    Param(std::nullptr_t) {}
    Param(std::nullopt_t) {}
    Param(const char* s) { if (s && *s) text = s; }
    Param(std::string_view s) { if (!s.empty()) text = std::string(s); }
    Param(const std::string& s) { if (!s.empty()) text = s; }
    Param(bool b) : text(b ? "true" : "false") {}
    Param(int v) : text(std::to_string(v)) {}
    Param(long v) : text(std::to_string(v)) {}
    Param(long long v) : text(std::to_string(v)) {}
    Param(unsigned v) : text(std::to_string(v)) {}
    Param(unsigned long v) : text(std::to_string(v)) {}
    Param(double v);
    Param(const Numeric& n) { if (!n.text.empty()) text = n.text; }
    Param(const Date& d);
    Param(const DateTime& t);
    template <typename T>
    Param(const std::optional<T>& v) { if (v) *this = Param(*v); }
};

// Formats and parses the wire forms of dates ("yyyy-mm-dd", ISO style).
std::string iso_date(const Date& d);
std::optional<Date> parse_iso_date(std::string_view s);
std::optional<DateTime> parse_iso_datetime(std::string_view s);

// Shortest decimal text of a double with at most 15 significant digits.
std::string decimal_text(double v);

}  // namespace tarvex::db
