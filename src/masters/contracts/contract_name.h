// The contract-name rule: instrument type, symbol and expiry written
// DDMONYYYY ("FUTIDXABC28JAN2021"), joined without separators, upper case.
// The month abbreviation is always English, whatever the machine's locale.
// Every reader, window and SQL statement of the system builds names through
// here (SQL through kContractNameSql's to_char form, which PostgreSQL also
// writes in English whatever lc_time says).
#pragma once

#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvex::contracts {

// "28JAN2021".
std::string FormatDdMonYyyy(const db::Date& d);
// Reads "28JAN2021" (any letter case); nullopt when it is not such a date.
std::optional<db::Date> ParseDdMonYyyy(std::string_view text);
// Reads "28-Jan-2021" or "28-Jan-21" (a two-digit year falls in 2000-2099).
std::optional<db::Date> ParseDdMonYy(std::string_view text);

std::string ContractName(std::string_view instrument_type, std::string_view symbol, const db::Date& expiry);
// The expiry of a name: its last nine characters.
std::optional<db::Date> ExpiryFromName(std::string_view contname);
// The symbol of a name: from the seventh character, without the expiry.
std::string SymbolFromName(std::string_view contname);
bool IsFuture(std::string_view name_or_type);  // begins "FUT"
bool IsOption(std::string_view name_or_type);  // begins "OPT"

// The name in SQL, given SQL for the instrument type, symbol and date.
std::string ContractNameSql(std::string_view type_sql, std::string_view symbol_sql, std::string_view date_sql);

std::string trim_copy(std::string_view s);
std::string upper_copy(std::string_view s);
// A decimal number: optional sign, digits, at most one point.
bool is_number_text(std::string_view s);

}  // namespace tarvex::contracts
