/*
 * Wraps a libpq result in one shared holder, so every Result, Row and Field copied from it keeps
 * the same pg_result alive, and PQclear runs once, when the last copy goes. Rows and Fields carry
 * a Result by value plus their indexes; the Field::as<T> specializations turn the server's text
 * form into C++ values and raise Error with the client SQLSTATE and the failing statement when a
 * value does not fit. The shape checks one_row and optional_row raise SQLSTATEs 02000 and 21000,
 * which the Error predicates recognise.
 */
#include "db/result.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>
#include <libpq-fe.h>

namespace tarvex::db {

namespace {
// Never returns: every failed conversion raises the client SQLSTATE, quoting the column name and
// the offending text, with the result's statement attached.
[[noreturn]] void conversion_error(const Result& r, int col, std::string_view value, const char* type) {
    throw Error(kClientSqlState,
                fmt::format("column {} holds \"{}\", which is not a {}", r.column_name(col), value, type),
                r.statement());
}
}  // namespace

// Owns the pg_result; it is shared by all copies of a Result, so the destructor clears it once.
struct Result::Data {
    pg_result* res = nullptr;
    std::string statement;
    ~Data() {
        if (res) PQclear(res);
    }
};

// A null res is kept as given; raw() then returns null, and size() and columns() report 0.
Result::Result(pg_result* res, std::string statement) {
    auto d = std::make_shared<Data>();
    d->res = res;
    d->statement = std::move(statement);
    d_ = std::move(d);
}

pg_result* Result::raw() const { return d_ ? d_->res : nullptr; }
const std::string& Result::statement() const {
    // A default Result has no Data, so this static empty string lets statement() still return a
    // reference.
    static const std::string none;
    return d_ ? d_->statement : none;
}

int Result::size() const { return raw() ? PQntuples(raw()) : 0; }
int Result::columns() const { return raw() ? PQnfields(raw()) : 0; }
std::string Result::column_name(int col) const {
    const char* n = raw() ? PQfname(raw(), col) : nullptr;
    return n ? n : "";
}
int Result::column_index(std::string_view name) const {
    if (!raw()) return -1;
    // The copy supplies the terminating NUL that PQfnumber needs; a missing name gives -1, which
    // Row::operator[] turns into an error.
    std::string n(name);
    return PQfnumber(raw(), n.c_str());
}
long long Result::affected() const {
    const char* t = raw() ? PQcmdTuples(raw()) : "";
    // For commands that carry no row count, libpq returns an empty text, which reads here as 0.
    return (t && *t) ? std::atoll(t) : 0;
}

Row Result::one_row() const {
    // No row raises 02000 and more than one raises 21000, so is_cardinality_violation() holds; a
    // result of 3 rows fails with "expected one row, got 3".
    if (size() != 1)
        throw Error(size() == 0 ? kNoDataSqlState : "21000",
                    fmt::format("expected one row, got {}", size()), statement());
    return Row(*this, 0);
}
std::optional<Row> Result::optional_row() const {
    if (size() > 1)
        throw Error("21000", fmt::format("expected at most one row, got {}", size()), statement());
    if (size() == 0) return std::nullopt;
    return Row(*this, 0);
}
void Result::no_rows() const {
    // Unlike one_row, too many rows here count as a client failure (XX000).
    if (size() != 0) throw Error(kClientSqlState, fmt::format("expected no rows, got {}", size()), statement());
}

Field Row::operator[](int col) const {
    // Checks the column against the result's width: with 3 columns, index 3 raises.
    if (col < 0 || col >= r_.columns())
        throw Error(kClientSqlState, fmt::format("no column {} in the result", col), r_.statement());
    return Field(r_, row_, col);
}
Field Row::operator[](std::string_view name) const {
    int col = r_.column_index(name);
    if (col < 0) throw Error(kClientSqlState, fmt::format("no column \"{}\" in the result", name), r_.statement());
    return Field(r_, row_, col);
}
int Row::size() const { return r_.columns(); }

// PQgetvalue yields an empty text for NULL, so view() and text() read NULL as ""; the view points
// into the shared result and stays valid while some copy of it lives.
bool Field::is_null() const { return PQgetisnull(r_.raw(), row_, col_) != 0; }
std::string_view Field::view() const {
    return {PQgetvalue(r_.raw(), row_, col_), size_t(PQgetlength(r_.raw(), row_, col_))};
}
std::string Field::text() const { return std::string(view()); }
const char* Field::name() const { return PQfname(r_.raw(), col_); }

template <> std::string Field::as<std::string>() const { return text(); }

template <> long long Field::as<long long>() const {
    if (is_null()) conversion_error(r_, col_, "NULL", "number");
    auto v = view();
    // numeric columns may carry a fraction (".00"): take the whole part only when it is zero.
    long long out = 0;
    // from_chars takes an optional minus but no plus sign or spaces: "42.00" parses 42 and leaves
    // ".00", which passes; "42.50", "42abc" and "+5" are refused.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc()) conversion_error(r_, col_, v, "whole number");
    if (p != v.data() + v.size()) {
        std::string_view rest(p, size_t(v.data() + v.size() - p));
        // rest begins right after the digits, so rest[0] exists; it must be a '.' followed only by
        // zeros.
        if (rest[0] != '.' || rest.find_first_not_of('0', 1) != std::string_view::npos)
            conversion_error(r_, col_, v, "whole number");
    }
    return out;
}
template <> int Field::as<int>() const {
    long long v = as<long long>();
    // The range is checked on the 64-bit value, so "3000000000" is refused here instead of
    // wrapping.
    if (v < INT32_MIN || v > INT32_MAX) conversion_error(r_, col_, text(), "32-bit number");
    return int(v);
}
template <> double Field::as<double>() const {
    if (is_null()) conversion_error(r_, col_, "NULL", "number");
    std::string s = text();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // end at the start means nothing was parsed, which covers an empty text; any character left
    // after the number is refused too.
    if (end == s.c_str() || *end) conversion_error(r_, col_, s, "number");
    return d;
}
template <> bool Field::as<bool>() const {
    auto v = view();
    if (v == "t" || v == "true" || v == "1" || v == "Y") return true;
    // No NULL check: a NULL reads as "" and so as false; texts such as "T" or "yes" are refused.
    if (v == "f" || v == "false" || v == "0" || v == "N" || v.empty()) return false;
    conversion_error(r_, col_, v, "truth value");
}
template <> Date Field::as<Date>() const {
    if (is_null()) conversion_error(r_, col_, "NULL", "date");
    // parse_iso_date reads only the leading yyyy-mm-dd, so a timestamp text also converts, losing
    // its time.
    auto d = parse_iso_date(view());
    if (!d) conversion_error(r_, col_, view(), "date");
    return *d;
}
template <> DateTime Field::as<DateTime>() const {
    if (is_null()) conversion_error(r_, col_, "NULL", "date and time");
    auto d = parse_iso_datetime(view());
    if (!d) conversion_error(r_, col_, view(), "date and time");
    return *d;
}
// No NULL check: a NULL gives an empty text, which Param(Numeric) binds back as NULL.
template <> Numeric Field::as<Numeric>() const { return Numeric{text()}; }

}  // namespace tarvex::db
