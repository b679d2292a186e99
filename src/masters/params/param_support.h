// Small routines the parameter windows share: the number a text begins with
// and upper-casing of typed codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvex::masters::params {

// The number a text begins with, blanks, tabs and line feeds ignored, 0 when
// it begins with no number; nullopt for a text that is empty or only blanks.
std::optional<double> leading_number(std::string_view text);

std::string upper(std::string text);

}  // namespace tarvex::masters::params
