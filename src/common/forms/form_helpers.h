// The non-widget side of the windows' control helpers: typed dates rewritten
// from ddmmyy / ddmmyyyy to dd-mm-yyyy and checked, number texts, padding of
// plain-text report columns, full names, and the items of the branch, group
// and sub-branch combo boxes. The widget side is in common/ui/form_controls.
#pragma once

#include "common/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

// "010524" -> "01-05-2024", "01052024" -> "01-05-2024"; a text whose third
// character is "-" (or an empty text) stays as typed.
std::string RewriteDateText(std::string_view text);
// Rewrites the text in place; true when it is empty or a date dd-mm-yyyy
// (the accepted text, ValidDateText, is then the rewritten text).
bool ValidateDateText(std::string& text);
// Empty, or digits with an optional sign and one decimal point.
bool IsNumberText(std::string_view text);

// One more blank than the width less the length (none when longer), in
// front or behind.
std::string PadLeftInteger(int value, int width);
std::string PadLeftNumber(double value, int width);
std::string PadRightText(std::string_view text, int width);
std::string JoinNameParts(std::string_view first, std::string_view middle, std::string_view last);

// The first item that begins with the typed text, case ignored.
std::optional<size_t> AutoCompleteMatch(const std::vector<std::string>& items, std::string_view typed);

std::vector<std::string> BranchComboItems(Session& s);       // BRANCHMST.CODE, ordered
std::vector<std::string> GroupClientComboItems(Session& s);  // distinct PARTYMST.GROUPCLIENT, ordered
std::vector<std::string> SubBranchComboItems(Session& s);    // BRANCHMST_SUB.SUBCODE, ordered

}  // namespace tarvex
