// The bottom layer of the general library: dictionary tests, conversions,
// sequence numbers, running a child process, and the mapping of failures to
// the messages users see.
//
// Names given to the dictionary tests are compared exactly, as the original
// dictionary compared them: callers pass upper-case names.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

bool TableExists(Session& s, std::string_view table);
bool CheckTableExists(Session& s, std::string_view table);
bool ColumnExists(Session& s, std::string_view table, std::string_view column);
bool TriggerExists(Session& s, std::string_view trigger);
bool ProcedureExists(Session& s, std::string_view procedure);
bool ViewExists(Session& s, std::string_view view);
bool IndexExists(Session& s, std::string_view index, std::string_view owner);
bool DbUserExists(db::Connection& con, std::string_view user);
// "Y", "N", or "C" when there is no such column.
std::string GetColumnNullable(Session& s, std::string_view table, std::string_view column);

// Dates are typed and shown as dd-mm-yyyy.
std::string format_date(const db::Date& d);  // dd-mm-yyyy
db::Date today();
// dd-mm-yyyy to a date; an empty text gives today's workstation date. A text
// that is not a date in that order raises a data error (22008).
db::Date ParseDate(std::string_view text);
// By a format such as "DDMONYYYY"; an empty text raises.
db::Date ParseDateWithFormat(std::string_view text, std::string_view format);
// The server's current date (no time of day).
db::Date GetServerDate(Session& s);
std::string GetServerDateText(Session& s);
// True on and after 1 September 2019; false for an empty text.
bool IsOnOrAfter01Sep2019(std::string_view date_text);

// Decimal rounding as the database rounds: on the value's decimal digits (at
// most 15 significant), halves away from zero. 2.675 -> 2.68, -2.5 -> -3.
double RoundNumber(double value, int places);
// 32-bit results; a result that does not fit raises a data error (22003).
std::int32_t CeilNumber(double value);
std::int32_t TruncateNumber(double value);  // toward zero
// The value when it has at most two decimals, else cut to two plus 0.01.
double RoundUpTo2Decimals(double value);
// Next control number from the owner's SYSDBSEQUENCE.
long long GetNextSequenceNo(Session& s);

// Runs a program with an argument vector (never through a shell) and waits
// for it to end. Returns its exit status; a program that can't be started
// raises. Extra environment entries ("PGPASSWORD=…") reach only the child.
// With an output file, the child's standard output and errors go there.
int ShellAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {},
                 const std::string& working_dir = {}, const std::string& output_file = {});

// What ShowError shows for a failure: the message, its title, and whether
// the "Checking Duplicates" window follows.
struct ErrorReport {
    std::string text;
    std::string title;
    bool show_duplicates = false;
};
ErrorReport classify_error(const std::exception& e);
ErrorReport classify_error_text(std::string_view description, std::string_view sqlstate = {});

}  // namespace tarvex
