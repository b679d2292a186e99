/*
 * Text helpers for form input and plain-text reports, plus the combo-box item queries. The date
 * pair works together: ValidateDateText rewrites through RewriteDateText before checking the
 * length and parsing.
 */
#include "common/forms/form_helpers.h"

#include "common/db/primitives.h"
#include "db/value.h"

#include <cctype>
#include <fmt/format.h>

namespace tarvex {

namespace {

// Runs the template with the qualified table name and keeps the first column of each row in query
// order.
std::vector<std::string> items(Session& s, const char* sql_template, const char* table) {
    std::vector<std::string> out;
    for (auto row : s.db().exec(fmt::format(fmt::runtime(sql_template), s.table(table)))) out.push_back(row[0].text());
    return out;
}

std::string pad_left(const std::string& text, int width) {
    // One blank beyond the gap: "42" at width 5 gets 4 blanks; a text as long as the width or
    // longer gets none and comes back unchanged.
    int blanks = width - int(text.size()) + 1;
    return blanks > 0 ? std::string(size_t(blanks), ' ') + text : text;
}

}  // namespace

std::string RewriteDateText(std::string_view text) {
    // Only 6- and 8-character input is fully rewritten: "010524" becomes "01" + "-" + "05" + "-" +
    // "20" + "24"; other lengths give partial texts such as "0105" -> "01-05-", which
    // ValidateDateText then rejects by length.
    if (text.empty() || (text.size() >= 3 && text[2] == '-')) return std::string(text);
    std::string out(text.substr(0, 2));
    out += '-';
    if (text.size() > 2) out += text.substr(2, 2);
    out += '-';
    if (text.size() == 6) out += "20";
    if (text.size() > 4) out += text.substr(4);
    return out;
}

// The caller's text is rewritten even when the check fails; any exception from ParseDate counts as
// an invalid date.
bool ValidateDateText(std::string& text) {
    text = RewriteDateText(text);
    if (text.empty()) return true;
    if (text.size() != 10) return false;
    try {
        ParseDate(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsNumberText(std::string_view t) {
    if (t.empty()) return true;
    // "-" or "." alone fails for lack of a digit, ".5" and "1." pass, and a second point or a sign
    // after the first character fails.
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

std::string PadLeftInteger(int value, int width) { return pad_left(std::to_string(value), width); }
std::string PadLeftNumber(double value, int width) { return pad_left(db::decimal_text(value), width); }

std::string PadRightText(std::string_view text, int width) {
    int blanks = width - int(text.size()) + 1;
    return std::string(text) + (blanks > 0 ? std::string(size_t(blanks), ' ') : std::string());
}

std::string JoinNameParts(std::string_view first, std::string_view middle, std::string_view last) {
    // The blanks are kept even around empty parts: an empty middle name gives "first  last" with
    // two blanks.
    return fmt::format("{} {} {}", first, middle, last);
}

// Returns the index of the first item, in list order, whose leading characters equal the typed
// text ignoring ASCII case; an empty typed text matches nothing.
std::optional<size_t> AutoCompleteMatch(const std::vector<std::string>& list, std::string_view typed) {
    if (typed.empty()) return std::nullopt;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& item = list[i];
        if (item.size() < typed.size()) continue;
        bool same = true;
        for (size_t k = 0; same && k < typed.size(); ++k)
            same = std::tolower(static_cast<unsigned char>(item[k])) == std::tolower(static_cast<unsigned char>(typed[k]));
        if (same) return i;
    }
    return std::nullopt;
}

std::vector<std::string> BranchComboItems(Session& s) {
    return items(s, "SELECT code FROM {} WHERE code IS NOT NULL ORDER BY code", "BRANCHMST");
}
std::vector<std::string> GroupClientComboItems(Session& s) {
    return items(s, "SELECT DISTINCT groupclient FROM {} WHERE groupclient IS NOT NULL ORDER BY 1", "PARTYMST");
}
std::vector<std::string> SubBranchComboItems(Session& s) {
    return items(s, "SELECT subcode FROM {} WHERE subcode IS NOT NULL ORDER BY subcode", "BRANCHMST_SUB");
}

}  // namespace tarvex
