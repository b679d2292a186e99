/*
 * Builds the exchange lists for the combo boxes and the signed-on user's allowed exchanges from
 * PARA_FIXES, USERFILE and PARA, and maps exchange codes to segment letters. Every list query goes
 * through first_column, which keeps the first column of each row in the order the database returns
 * them. UserExchangeComboItems reads the user's codes through GetUserExchangeList and binds them
 * as one array parameter built by sql_text_array.
 */
#include "common/exchange/exchange_lists.h"

#include "common/firm_variants.h"
#include "db/error.h"

#include <algorithm>
#include <fmt/format.h>

namespace tarvex {

namespace {

// Each template takes the qualified PARA_FIXES name through its "{}"; rows whose exchange is null
// never appear in any of these lists.
constexpr const char* kFurtherExchangesSql =
    "SELECT exchange FROM {} WHERE exchange IS NOT NULL AND exchange NOT IN ('NCOM','BCOM')";
constexpr const char* kAllFurtherExchangesSql = "SELECT exchange FROM {} WHERE exchange IS NOT NULL";
constexpr const char* kUserFurtherExchangesSql =
    "SELECT exchange FROM {} WHERE exchange IS NOT NULL AND exchange = ANY($1::text[])";
constexpr const char* kCommodityExchangesSql =
    "SELECT exchange FROM {} WHERE exchange IN ('NCOM','BCOM','MCXCO','NCDEX','ICEX')";

std::vector<std::string> first_column(const db::Result& r) {
    std::vector<std::string> out;
    out.reserve(size_t(r.size()));
    for (auto row : r) out.push_back(row[0].text());
    return out;
}

}  // namespace

std::vector<std::string> ExchangeComboItems(Session& s) {
    FirmVariants firm(s.company.CompanyName);
    // The company name picks the query: firms of AllFurtherExchanges also see NCOM and BCOM.
    const char* sql = firm.is(Variant::AllFurtherExchanges) ? kAllFurtherExchangesSql : kFurtherExchangesSql;
    return first_column(s.db().exec(fmt::format(fmt::runtime(sql), s.table("PARA_FIXES"))));
}

std::vector<std::string> UserExchangeComboItems(Session& s) {
    FirmVariants firm(s.company.CompanyName);
    std::vector<std::string> items;
    // Outside UserExchangesOnly the list is "NFO" followed by every non-null PARA_FIXES exchange
    // except NCOM and BCOM, whether or not the firm is in AllFurtherExchanges.
    if (!firm.is(Variant::UserExchangesOnly)) {
        items.push_back("NFO");
        auto further = first_column(s.db().exec(fmt::format(kFurtherExchangesSql, s.table("PARA_FIXES"))));
        items.insert(items.end(), further.begin(), further.end());
        return items;
    }
    auto allowed = GetUserExchangeList(s);
    // A user with no USERFILE row or an unknown ACTIVEEXCH value gets an empty list here, so
    // nothing is offered, not even "NFO".
    if (allowed.empty()) return items;
    if (std::find(allowed.begin(), allowed.end(), "NFO") != allowed.end()) items.push_back("NFO");
    // Only the allowed codes come back from PARA_FIXES, NCOM and BCOM included; "NFO" enters the
    // list only through the check against the allowed list above.
    auto further = first_column(
        s.db().exec(fmt::format(kUserFurtherExchangesSql, s.table("PARA_FIXES")), {sql_text_array(allowed)}));
    items.insert(items.end(), further.begin(), further.end());
    return items;
}

std::vector<std::string> CommodityExchangeItems(Session& s) {
    return first_column(s.db().exec(fmt::format(kCommodityExchangesSql, s.table("PARA_FIXES"))));
}

std::vector<std::string> GetUserExchangeList(Session& s) {
    auto r = s.db().exec(
        fmt::format("SELECT COALESCE(activeexch,'ALL') FROM {} WHERE userid = $1 LIMIT 1", s.table("USERFILE")),
        {s.login.LoginUserId});
    if (r.empty()) return {};
    std::string v = r[0][0].text();
    // COALESCE has already turned a null ACTIVEEXCH into "ALL"; the comparisons are exact, so
    // "all" or "Fo" fall through to the empty list.
    if (v == "ALL") return {"NFO", "BFO", "MFO", "NCOM", "BCOM", "MCXCO", "NCDEX", "ICEX"};
    if (v == "FO") return {"NFO", "BFO", "MFO"};
    if (v == "COM") return {"NCOM", "BCOM", "MCXCO", "NCDEX", "ICEX"};
    return {};
}

std::string GetBseFoExchange(Session& s) {
    auto v = s.db().exec(fmt::format("SELECT bsefo FROM {} LIMIT 1", s.table("PARA"))).value<std::string>();
    // Only an exact "Y" counts; "y", null or any other value gives "".
    return v == "Y" ? "BFO" : "";
}

const std::vector<SegmentLetter>& SegmentLetters() {
    static const std::vector<SegmentLetter> t = {
        {"BFO", "X"},  {"NFO", "F"},  {"MFO", "Y"},   {"NSE", "N"},   {"BSE", "B"},  {"MCX", "M"},
        {"NCOM", "C"}, {"BCOM", "A"}, {"MCXCO", "G"}, {"NCDEX", "H"}, {"ICEX", "I"}, {"EGR", "E"},
    };
    return t;
}

// A linear, exact search of the table: "nfo" or "NFO " matches nothing and raises with the client
// SQL state.
std::string GetSegmentLetter(std::string_view exchange) {
    for (const auto& e : SegmentLetters())
        if (e.exchange == exchange) return std::string(e.letter);
    throw db::Error(db::kClientSqlState, fmt::format("\"{}\" is not a known exchange: it has no segment code.",
                                                     exchange));
}

// Each item is double-quoted, with '"' and '\' escaped by a backslash, so commas and blanks inside
// an item stay part of it, as in {"a\"b","c d"}; an empty vector gives "{}".
std::string sql_text_array(const std::vector<std::string>& items) {
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

}  // namespace tarvex
