#include "masters/params/param_support.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "db/bulk_load.h"

#include <cctype>
#include <cstdlib>

namespace tarvex::masters::params {

std::vector<std::string> further_exchanges(Session& s) {
    std::vector<std::string> out;
    auto on = s.db().exec("SELECT bsefo FROM " + s.table("PARA") + " WHERE COALESCE(exchange,'NFO') = 'NFO' LIMIT 1");
    if (on.empty() || on[0][0].text() != "Y") return out;
    bool all = FirmVariants(s.company.CompanyName).is(Variant::AllFurtherExchanges);
    auto r = s.db().exec("SELECT exchange FROM " + s.table("PARA_FIXES") +
                         " WHERE exchange IS NOT NULL AND ($1 OR exchange NOT IN ('NCOM','BCOM'))",
                         {all});
    for (auto row : r) out.push_back(row[0].text());
    return out;
}

std::vector<std::string> commodity_exchanges(Session& s) {
    std::vector<std::string> out;
    auto r = s.db().exec("SELECT exchange FROM " + s.table("PARA_FIXES") +
                         " WHERE exchange IN ('NCOM','BCOM','MCXCO','NCDEX','ICEX')");
    for (auto row : r) out.push_back(row[0].text());
    return out;
}

bool party_exists(Session& s, std::string_view code) {
    std::string c;
    for (char ch : code)
        if (ch != '\'') c += ch;
    return !s.db().exec("SELECT 1 FROM " + s.table("PARTYMST") + " WHERE par_code = $1 LIMIT 1", {c}).empty();
}

bool pending_party_exists(Session& s, std::string_view code) {
    return !s.db()
                .exec("SELECT 1 FROM " + s.table("PARTYMST_PENDING") + " WHERE par_code = $1 LIMIT 1", {code})
                .empty();
}

std::string party_name(Session& s, std::string_view code) {
    auto r = s.db().exec("SELECT par_name FROM " + s.table("PARTYMST") + " WHERE par_code = $1 LIMIT 1", {code});
    auto row = r.optional_row();
    return row ? (*row)[0].text() : std::string();
}

bool normalise_date_text(std::string& text) {
    if (text.empty()) return true;
    if (text.size() < 3 || text[2] != '-') {
        std::string rest = text.size() > 4 ? text.substr(4) : std::string();
        text = text.substr(0, 2) + "-" + (text.size() > 2 ? text.substr(2, 2) : std::string()) + "-" +
               (text.size() == 6 ? "20" : "") + rest;
    }
    return db::parse_date_format(text, "DD-MM-YYYY").has_value();
}

std::optional<double> leading_number(std::string_view text) {
    std::string digits;
    bool any = false;
    for (char c : text) {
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
    if (i == start_digits || (i == start_digits + 1 && digits[start_digits] == '.')) return 0.0;
    if (i < digits.size() && (digits[i] == 'E' || digits[i] == 'e')) {
        size_t j = i + 1;
        if (j < digits.size() && (digits[j] == '+' || digits[j] == '-')) ++j;
        size_t exp_start = j;
        while (j < digits.size() && std::isdigit(static_cast<unsigned char>(digits[j]))) ++j;
        if (j > exp_start) i = j;
    }
    return std::strtod(digits.substr(0, i).c_str(), nullptr);
}

std::string upper(std::string text) {
    for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace tarvex::masters::params
