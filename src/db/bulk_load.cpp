/*
 * Turns a delimited or fixed-width text file into PostgreSQL COPY text and sends it in one COPY
 * FROM STDIN. bulk_load reads each line, cuts it into raw values with split_fields or by column
 * position, and passes each value to convert, which checks it against its column's kind and
 * appends it in COPY form. The first failing column rejects the whole line. Good rows are held in
 * memory with their file line numbers, so a row the server refuses can be traced back to its line,
 * and nothing is sent until every line has been checked.
 */
#include "db/bulk_load.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <sstream>

namespace tarvex::db {

// Lists the first limit rejects in file order. With 25 rejects and the default limit of 20, the
// text has 20 lines followed by "… and 5 more rejected lines".
std::string LoadReport::describe_rejects(size_t limit) const {
    std::string out;
    for (size_t i = 0; i < rejected.size() && i < limit; ++i)
        out += fmt::format("line {}: {}\n", rejected[i].line, rejected[i].reason);
    if (rejected.size() > limit) out += fmt::format("… and {} more rejected lines\n", rejected.size() - limit);
    return out;
}

// At least one digit is needed: "-.5" and "5." pass, while "", "+", "." and "1.2.3" fail. No
// exponent and no spaces are accepted.
bool is_decimal_text(std::string_view v) {
    size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < v.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(v[i]))) digits = true;
        else if (v[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

void append_copy_field(std::string& out, std::string_view v, bool null_when_empty) {
    // With null_when_empty false, an empty value appends nothing, which COPY reads as an empty
    // string rather than NULL.
    if (v.empty() && null_when_empty) {
        out += "\\N";
        return;
    }
    size_t plain = 0;  // start of the run not yet appended
    // Copies the text in runs between characters that need escaping rather than byte by byte; "a"
    // tab "b" becomes a, backslash, t, b.
    for (size_t i = 0; i < v.size(); ++i) {
        const char* escaped;
        switch (v[i]) {
            case '\\': escaped = "\\\\"; break;
            case '\t': escaped = "\\t"; break;
            case '\n': escaped = "\\n"; break;
            case '\r': escaped = "\\r"; break;
            default: continue;
        }
        out.append(v.substr(plain, i - plain));
        out += escaped;
        plain = i + 1;
    }
    out.append(v.substr(plain));
}

// Views of unenclosed fields point into line, so line must outlive the result; views of enclosed
// fields point into scratch, which the next call clears. An empty line gives one empty field, and
// a trailing delimiter gives a trailing empty one. An enclosure of '\0' turns enclosures off.
std::vector<std::string_view> split_fields(std::string_view line, char delimiter, char enclosure,
                                           std::vector<std::string>& scratch) {
    std::vector<std::string_view> out;
    scratch.clear();
    // Enclosed fields are unescaped into scratch; reserving one slot per
    // possible field keeps the views into it valid.
    scratch.reserve(size_t(std::count(line.begin(), line.end(), delimiter)) + 1);
    size_t i = 0;
    while (true) {
        if (enclosure && i < line.size() && line[i] == enclosure) {
            std::string field;
            ++i;
            while (i < line.size()) {
                if (line[i] == enclosure) {
                    // A doubled enclosure is one literal character and does not close the field,
                    // so "a""b" gives a"b.
                    if (i + 1 < line.size() && line[i + 1] == enclosure) {
                        field.push_back(enclosure);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(line[i++]);
            }
            // Text after the closing enclosure up to the next delimiter is kept, so "ab"c,d gives
            // abc and d. An unclosed enclosure takes the rest of the line and ends the split.
            size_t next = line.find(delimiter, i);
            field.append(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
            scratch.push_back(std::move(field));
            out.push_back(scratch.back());
            if (next == std::string_view::npos) break;
            i = next + 1;
        } else {
            size_t next = line.find(delimiter, i);
            out.push_back(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
            if (next == std::string_view::npos) break;
            i = next + 1;
        }
    }
    return out;
}

namespace {

constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Reads at most max_digits digits at pos. With exact, fewer digits fail, so "7" does not fit a
// strict DD. On success pos moves past the digits; at most four digits are read, so the int cannot
// overflow.
bool take_int(std::string_view text, size_t& pos, size_t max_digits, int& out, bool exact) {
    size_t n = 0;
    while (pos + n < text.size() && n < max_digits && std::isdigit(static_cast<unsigned char>(text[pos + n]))) ++n;
    if (n == 0 || (exact && n != max_digits)) return false;
    std::from_chars(text.data() + pos, text.data() + pos + n, out);
    pos += n;
    return true;
}

bool starts_with_ci(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

}  // namespace

// Walks format and text together: each token consumes digits or a month name from the text, and
// any other format character must match one text character. Tokens are tried longest first, so
// YYYY wins over YY and MON over MM. Day and month start at zero, so a format without DD or a
// month token never fits.
std::optional<DateTime> parse_datetime_format(std::string_view text, std::string_view format) {
    int d = 0, m = 0, y = 0;
    DateTime t;
    size_t p = 0, f = 0;
    // Separators in the text may be any of - / . when the format has one.
    bool delimited = format.find_first_of("-/.") != std::string_view::npos;
    while (f < format.size()) {
        auto fmt_rest = format.substr(f);
        if (starts_with_ci(fmt_rest, "YYYY")) {
            if (!take_int(text, p, 4, y, true)) return std::nullopt;
            f += 4;
        } else if (starts_with_ci(fmt_rest, "YY")) {
            if (!take_int(text, p, 2, y, true)) return std::nullopt;
            // Every two-digit year falls in this century: "24" gives 2024 and "99" gives 2099.
            y += 2000;
            f += 2;
        } else if (starts_with_ci(fmt_rest, "MON")) {
            auto it = std::find_if(std::begin(kMonths), std::end(kMonths),
                                   [&](std::string_view mon) { return starts_with_ci(text.substr(p), mon); });
            if (it == std::end(kMonths)) return std::nullopt;
            m = int(it - std::begin(kMonths)) + 1;
            // MON matches only the three-letter abbreviation, in any case; a full name such as
            // March leaves letters that the rest of the format does not fit.
            p += 3;
            f += 3;
        } else if (starts_with_ci(fmt_rest, "MM")) {
            // When the format has a separator, day and month may have one or two digits, so
            // "7-3-2024" fits DD-MM-YYYY. Without one they need exactly two, as in "07032024" for
            // DDMMYYYY, since nothing else marks where a field ends.
            if (!take_int(text, p, 2, m, !delimited)) return std::nullopt;
            f += 2;
        } else if (starts_with_ci(fmt_rest, "DD")) {
            if (!take_int(text, p, 2, d, !delimited)) return std::nullopt;
            f += 2;
        } else if (starts_with_ci(fmt_rest, "HH24")) {
            // Hours, minutes and seconds take one or two digits in any format. They are
            // range-checked only after the whole text is read, so an hour of 24 is refused there.
            if (!take_int(text, p, 2, t.hour, false)) return std::nullopt;
            f += 4;
        } else if (starts_with_ci(fmt_rest, "MI")) {
            if (!take_int(text, p, 2, t.minute, false)) return std::nullopt;
            f += 2;
        } else if (starts_with_ci(fmt_rest, "SS")) {
            if (!take_int(text, p, 2, t.second, false)) return std::nullopt;
            f += 2;
        } else {
            char fc = format[f];
            if (p >= text.size()) return std::nullopt;
            bool sep = fc == '-' || fc == '/' || fc == '.';
            // A separator in the format accepts any of the three separators; other characters,
            // such as a space or a colon, must match exactly.
            if (sep ? (text[p] != '-' && text[p] != '/' && text[p] != '.') : text[p] != fc) return std::nullopt;
            ++p;
            ++f;
        }
    }
    // Leftover text fails the parse: "07-03-2024 10:00" does not fit DD-MM-YYYY.
    if (p != text.size()) return std::nullopt;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    t.date = Date{std::chrono::year(y), std::chrono::month(unsigned(m)), std::chrono::day(unsigned(d))};
    // ok() refuses impossible dates such as 31-02-2024.
    if (!t.date.ok()) return std::nullopt;
    return t;
}

// Time fields in the format are still parsed and range-checked, then dropped.
std::optional<Date> parse_date_format(std::string_view text, std::string_view format) {
    auto t = parse_datetime_format(text, format);
    if (!t) return std::nullopt;
    return t->date;
}

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}


// Converts one value into COPY text; returns an error reason or empty.
std::string convert(const LoadColumn& c, std::string_view raw, std::string& out) {
    // Unless the column turns trimming off, blanks around the value are cut before any check, so a
    // value of only spaces counts as empty.
    std::string_view v = c.trim ? trim(raw) : raw;
    // An empty value becomes NULL unless the column is required. An empty return from convert
    // means success.
    if (v.empty()) {
        if (c.required) return fmt::format("{}: a value is required", c.name);
        out += "\\N";
        return {};
    }
    switch (c.kind) {
        case LoadColumn::Kind::Text:
            // The width is counted in bytes of the text.
            if (c.max_width > 0 && long(v.size()) > c.max_width)
                return fmt::format("{}: \"{}\" is longer than {} characters", c.name, v, c.max_width);
            append_copy_field(out, v, false);
            return {};
        case LoadColumn::Kind::Integer: {
            std::string_view digits = v;
            if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
            // Only a sign and digits pass. The number is sent as written, and its size is left for
            // the server to check.
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char ch) {
                    return std::isdigit(static_cast<unsigned char>(ch));
                }))
                return fmt::format("{}: \"{}\" is not a whole number", c.name, v);
            out.append(v);
            return {};
        }
        case LoadColumn::Kind::Decimal:
            if (!is_decimal_text(v)) return fmt::format("{}: \"{}\" is not a number", c.name, v);
            out.append(v);
            return {};
        case LoadColumn::Kind::Date: {
            auto d = parse_date_format(v, c.date_format);
            if (!d) return fmt::format("{}: \"{}\" is not a date of the form {}", c.name, v, c.date_format);
            out += iso_date(*d);
            return {};
        }
        case LoadColumn::Kind::DateTime: {
            auto t = parse_datetime_format(v, c.date_format);
            if (!t) return fmt::format("{}: \"{}\" is not a time of the form {}", c.name, v, c.date_format);
            // The time is zero-padded after the date, so 7:5:0 is written as 07:05:00.
            out += fmt::format("{} {:02d}:{:02d}:{:02d}", iso_date(t->date), t->hour, t->minute, t->second);
            return {};
        }
    }
    // Reached only for a kind outside the five listed, which leaves the row unchanged.
    return {};
}

long copy_line_number(const std::string& message) {
    auto pos = message.find("line ");
    if (pos == std::string::npos) return 0;
    long n = 0;
    auto s = message.c_str() + pos + 5;
    std::from_chars(s, message.c_str() + message.size(), n);
    return n;
}

}  // namespace

// n counts every physical line, skipped header and blank lines included, so rejects and
// source_line carry the file's own line numbers.
LoadReport bulk_load(Connection& con, const LoadLayout& layout, std::istream& in) {
    LoadReport report;
    std::vector<std::string> rows;
    std::vector<long> source_line;  // COPY row -> file line
    std::vector<std::string> scratch;
    std::string line;
    long n = 0;
    while (std::getline(in, line)) {
        ++n;
        // A trailing carriage return is dropped, so files with CRLF line ends parse like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n <= layout.skip_lines) continue;
        if (layout.skip_blank_lines && trim(line).empty()) continue;
        // lines_read counts only lines that were examined, not skipped ones.
        ++report.lines_read;
        std::vector<std::string_view> fields;
        if (!layout.fixed_width) fields = split_fields(line, layout.delimiter, layout.enclosure, scratch);
        std::string row;
        std::string reason;
        // The loop stops at the first bad column, so each rejected line carries one reason. Values
        // are joined with tabs in layout order, matching the column list of the COPY statement.
        for (size_t i = 0; i < layout.columns.size() && reason.empty(); ++i) {
            const auto& c = layout.columns[i];
            if (i) row.push_back('\t');
            std::string_view raw;
            if (c.constant) {
                raw = *c.constant;
            } else if (layout.fixed_width) {
                // A start past the end of the line leaves the value empty, and substr cuts a
                // length that runs past the end, so short lines give empty or shortened values.
                if (c.start > 0 && size_t(c.start) <= line.size())
                    raw = std::string_view(line).substr(size_t(c.start - 1), size_t(c.length));
            } else if (c.field > 0) {
                // A field beyond the end of the line is an error only for a required column;
                // otherwise the empty value becomes NULL. A column with no constant, field or
                // fixed position is always empty.
                if (size_t(c.field) > fields.size()) {
                    if (c.required) reason = fmt::format("{}: field {} is missing", c.name, c.field);
                } else {
                    raw = fields[size_t(c.field - 1)];
                }
            }
            if (reason.empty()) reason = convert(c, raw, row);
        }
        if (!reason.empty()) {
            report.rejected.push_back({n, std::move(reason), line});
            continue;
        }
        rows.push_back(std::move(row));
        source_line.push_back(n);
    }
    // With rejects and load_good_lines false, nothing is sent and rows_loaded stays 0.
    if (!report.rejected.empty() && !layout.load_good_lines) return report;
    if (rows.empty()) return report;

    std::string cols;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (i) cols += ", ";
        cols += quote_ident(layout.columns[i].name);
        // Quoting and then lower-casing gives the names as PostgreSQL folds unquoted ones, so
        // STRIKE_PRICE becomes "strike_price". layout.table is used as given, so it must already
        // be quoted, as qualify produces.
        for (auto& ch : cols) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    }
    std::string sql = fmt::format("COPY {} ({}) FROM STDIN", layout.table, cols);
    try {
        report.rows_loaded = con.copy_in(sql, [&](const Connection::CopyWriter& put) {
            for (auto& r : rows) put(r);
        });
    } catch (const Error& e) {
        // Say which line of the file the server refused.
        long copy_line = copy_line_number(e.message());
        if (copy_line > 0 && size_t(copy_line) <= source_line.size()) {
            long file_line = source_line[size_t(copy_line - 1)];
            throw Error(e.sqlstate(), fmt::format("line {}: {}", file_line, e.message()), e.statement());
        }
        throw;
    }
    return report;
}

LoadReport bulk_load_text(Connection& con, const LoadLayout& layout, std::string_view content) {
    // The content is copied into the stream before loading.
    std::istringstream in{std::string(content)};
    return bulk_load(con, layout, in);
}

}  // namespace tarvex::db
