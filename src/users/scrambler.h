// The system's reversible password scrambler: a per-position substitution
// over 68 characters (printable ASCII less the lower-case letters and the
// backquote), eight position tables and their inverses.
//
// Sign-on passwords are no longer stored scrambled (see passwords.h); the
// scrambler stays for the file formats that carry it, the automatic sign-on
// key file above all. Texts are byte strings: one character per byte.
#pragma once

#include <string>
#include <string_view>

namespace tarvex::users {

// True for a character of the scrambler's set.
bool in_scrambler_set(char c);

// The character position table p (1..8) gives for c; empty for a character
// outside the set or a position outside 1..8.
std::string ScrambleChar(char c, int position);
// The inverse of ScrambleChar for the same position table.
std::string UnscrambleChar(char c, int position);
std::string ReverseText(std::string_view text);
// Reverses the text and scrambles each character by its position; only the
// last eight characters of the password count.
std::string ScramblePassword(std::string_view text);
std::string UnscramblePassword(std::string_view scrambled);

}  // namespace tarvex::users
