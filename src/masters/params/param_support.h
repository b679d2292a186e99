// Small routines the parameter windows share: exchange lists, the party
// look-up of code boxes, the date-box rule and the number a text begins with.
#pragma once

#include "common/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

// The further exchanges offered beside "NFO": the EXCHANGE of every
// PARA_FIXES row, in the database's order, when the BSE F&O segment is
// enabled (BSEFO of PARA is "Y"); NCOM and BCOM only for the firms that
// keep them. Empty when the segment is off.
std::vector<std::string> further_exchanges(Session& s);

// The commodity exchanges that have a PARA_FIXES row.
std::vector<std::string> commodity_exchanges(Session& s);

// A party code of PARTYMST; apostrophes are removed before the look-up.
bool party_exists(Session& s, std::string_view code);
bool pending_party_exists(Session& s, std::string_view code);
std::string party_name(Session& s, std::string_view code);

// The date-box rule: a text without "-" at its third place is read as
// ddmmyy or ddmmyyyy and rewritten dd-mm-yyyy. True when the result is empty
// or a date; `text` holds the rewritten form either way.
bool normalise_date_text(std::string& text);

// The number a text begins with, blanks, tabs and line feeds ignored, 0 when
// it begins with no number; nullopt for a text that is empty or only blanks.
std::optional<double> leading_number(std::string_view text);

std::string upper(std::string text);

}  // namespace tarvex::masters::params
