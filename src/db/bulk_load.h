// The bulk loader: a declared layout in place of a loader control file, COPY
// FROM STDIN in place of the loader, and rejected lines with their numbers and
// reasons in place of its log and bad file.
//
// Every line is checked before anything is sent. By default a file with a
// rejected line loads nothing; a layout may accept the good lines instead.
#pragma once

#include "db/connection.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::db {

struct LoadColumn {
    enum class Kind { Text, Integer, Decimal, Date, DateTime };
    std::string name;               // target column
    Kind kind = Kind::Text;
    int field = 0;                  // 1-based field of a delimited line; 0 = not from the line
    int start = 0, length = 0;      // 1-based position and width of a fixed-width line
    std::string date_format = "DD-MM-YYYY";  // DD, MM, MON, YYYY, YY, HH24, MI, SS and literals
    int max_width = 0;              // text longer than this is rejected (0: no limit)
    bool required = false;          // an empty value is rejected
    bool trim = true;
    std::optional<std::string> constant;  // a fixed value for every row (the loader's CONSTANT)
};

struct LoadLayout {
    std::string table;              // qualified target, e.g. qualify(owner, "FO_TEMP")
    std::vector<LoadColumn> columns;
    char delimiter = ',';
    char enclosure = '"';           // '\0' for none
    bool fixed_width = false;
    int skip_lines = 0;             // header lines
    bool skip_blank_lines = true;
    bool load_good_lines = false;   // true: load what passed, report the rest
};

struct RejectedLine {
    long line = 0;
    std::string reason;
    std::string text;
};

struct LoadReport {
    long lines_read = 0;
    long long rows_loaded = 0;
    std::vector<RejectedLine> rejected;
    bool ok() const { return rejected.empty(); }
    // "line 412: STRIKE_PRICE: "12a" is not a number", one line each.
    std::string describe_rejects(size_t limit = 20) const;
};

// Appends one field in COPY text format: backslash, tab, newline and return
// escaped; an empty value as NULL (\N) unless null_when_empty is false.
void append_copy_field(std::string& out, std::string_view v, bool null_when_empty = true);

// A plain decimal: an optional sign, digits, at most one point.
bool is_decimal_text(std::string_view v);

// Splits a delimited line, honouring the enclosure character (a doubled
// enclosure inside an enclosed field is one character).
std::vector<std::string_view> split_fields(std::string_view line, char delimiter, char enclosure,
                                           std::vector<std::string>& scratch);

// Converts a date text by a loader-style format; nullopt when it doesn't fit.
std::optional<Date> parse_date_format(std::string_view text, std::string_view format);
std::optional<DateTime> parse_datetime_format(std::string_view text, std::string_view format);

LoadReport bulk_load(Connection& con, const LoadLayout& layout, std::istream& in);
LoadReport bulk_load_text(Connection& con, const LoadLayout& layout, std::string_view content);

}  // namespace tarvex::db
