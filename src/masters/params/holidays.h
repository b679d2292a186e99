// The holiday calendar: one row per date and exchange in HOLIDAY, an empty
// exchange counting as "NFO"; and the import of a holiday list file.
//
// The import checks every line before it writes: a line that is not
// "date,reason" is reported with its number and the file changes nothing.
// A good file replaces the reasons of its dates for the exchange in one
// transaction, the later of two lines for one date winning.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

// The reason of the holiday on `date_text` (dd-mm-yyyy) for the exchange.
std::optional<std::string> HolidayReason(Session& s, std::string_view date_text, std::string_view exchange);

struct HolidayInput {
    std::string date_text;  // dd-mm-yyyy; empty means today
    std::string reason;
    std::string exchange;
};

// Save: adds the holiday; refuses a date the exchange already has. True when
// a row was added.
bool SaveHoliday(Session& s, const HolidayInput& in, Prompter& p);
// Delete: removes the holiday of that date, reason and exchange.
void DeleteHoliday(Session& s, const HolidayInput& in, Prompter& p);

struct HolidayRow {
    std::string date_text, reason, exchange;
};
// HolidayHelp: every holiday of every exchange.
std::vector<HolidayRow> ListHolidays(Session& s);

// IMPORT: reads `file` (a heading line, then "date,reason" lines; dates as
// dd-mm-yyyy, dd-mon-yyyy or dd-mon-yy) for the exchange. Returns the number
// of holidays stored; 0 and a message when the file was refused.
int ImportHolidayFile(Session& s, const std::filesystem::path& file, std::string_view exchange, Prompter& p);

}  // namespace tarvex::masters::params
