/*
 * Turns typed text into the number it begins with, and upper-cases typed codes.
 */
#include "masters/params/param_support.h"

#include <cctype>
#include <cstdlib>

namespace tarvex::masters::params {

std::optional<double> leading_number(std::string_view text) {
    std::string digits;
    bool any = false;
    for (char c : text) {
        // Blanks are dropped from anywhere in the text, not only its start, so "1 2" reads as 12.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        any = true;
        digits += c;
    }
    if (!any) return std::nullopt;
    // The longest prefix that reads as a decimal number.
    size_t i = 0;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) ++i;
    size_t start_digits = i;
    while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i]))) ++i;
    if (i < digits.size() && digits[i] == '.') {
        ++i;
        while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i]))) ++i;
    }
    // No digits before the exponent check gives 0: "abc" and "." both return 0.0, while ".5" reads
    // as 0.5.
    if (i == start_digits || (i == start_digits + 1 && digits[start_digits] == '.')) return 0.0;
    if (i < digits.size() && (digits[i] == 'E' || digits[i] == 'e')) {
        size_t j = i + 1;
        if (j < digits.size() && (digits[j] == '+' || digits[j] == '-')) ++j;
        size_t exp_start = j;
        while (j < digits.size() && std::isdigit(static_cast<unsigned char>(digits[j]))) ++j;
        // An exponent counts only when it has digits, so "1e" reads as 1 and "1e3x" as 1000.
        if (j > exp_start) i = j;
    }
    return std::strtod(digits.substr(0, i).c_str(), nullptr);
}

std::string upper(std::string text) {
    for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace tarvex::masters::params
