/*
 * Answers master-table questions with single parameterised queries, and checks the form of PIN
 * codes and PANs without the database. Value look-ups go through lookup(), which returns the
 * no_row or null text the caller chose. Existence tests go through exists(), which only asks
 * whether any row matches a condition. Table, column and condition texts are formatted into the
 * SQL, so they come from the program, while each code is bound as $1 or $2.
 */
#include "common/lookups/master_lookups.h"

#include "common/db/primitives.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace tarvex {

namespace {

// The first value of the first row of "SELECT <column> FROM <table> WHERE
// <key> = $1"; `no_row` when there is none, `null` when it is null. Table
// and columns are the program's.
std::string lookup(Session& s, const char* table, const char* column, const char* key, std::string_view code,
                   const char* no_row = "", const char* null = "") {
    // With a duplicated key, LIMIT 1 returns whichever row the database yields first, in no set
    // order.
    auto r = s.db().exec(fmt::format("SELECT {} FROM {} WHERE {} = $1 LIMIT 1", column, s.table(table), key),
                         {std::string(code)});
    if (r.empty()) return no_row;
    // Telling a missing row from a null value lets GetBranchDealer and GetBranchCtclTermId return
    // "" for an unknown branch and "0" for a null.
    return r[0][0].is_null() ? std::string(null) : r[0][0].text();
}

bool exists(Session& s, const char* table, const char* condition, std::initializer_list<db::Param> params) {
    return !s.db().exec(fmt::format("SELECT 1 FROM {} WHERE {} LIMIT 1", s.table(table), condition), params).empty();
}

std::string without_apostrophes(std::string_view code) {
    std::string out(code);
    out.erase(std::remove(out.begin(), out.end(), '\''), out.end());
    return out;
}

bool all_digits(std::string_view v) {
    // An empty string does not count as all digits.
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool blank(std::string_view v) {
    // Also true for an empty string, so the blank tests reject "" as well as spaces.
    return std::all_of(v.begin(), v.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::string GetPartyName(Session& s, std::string_view c) { return lookup(s, "PARTYMST", "par_name", "par_code", c); }
std::string GetPartyBranch(Session& s, std::string_view c) { return lookup(s, "PARTYMST", "branchind", "par_code", c); }
std::string GetPartyRmCode(Session& s, std::string_view c) { return lookup(s, "PARTYMST", "rmcode", "par_code", c); }
std::string GetPartyIntroducer(Session& s, std::string_view c) { return lookup(s, "PARTYMST", "introby", "par_code", c); }
std::string GetPartyGroupCode(Session& s, std::string_view c) { return lookup(s, "PARTYMST", "groupcode", "par_code", c); }

std::string GetPartyIntroDate(Session& s, std::string_view code) {
    auto r = s.db().exec(fmt::format("SELECT introdate FROM {} WHERE par_code = $1 AND introdate IS NOT NULL LIMIT 1",
                                     s.table("PARTYMST")),
                         {std::string(code)});
    // The IS NOT NULL test turns a null INTRODATE into no row, so a null date and an unknown code
    // both fall back to today.
    return format_date(r.empty() ? today() : r[0][0].as<db::Date>());
}

std::string GetGroupName(Session& s, std::string_view c) { return lookup(s, "GROUPCLNTMST", "groupnm", "groupcode", c); }
std::string GetScripName(Session& s, std::string_view c) { return lookup(s, "SHAREMST", "sh_name", "sh_code", c); }
std::string GetBranchIntroducer(Session& s, std::string_view c) { return lookup(s, "BRANCHMST", "brintrocode", "code", c); }

double GetBranchIntroducerShare(Session& s, std::string_view code) {
    auto r = s.db().exec(fmt::format("SELECT brintroper FROM {} WHERE code = $1 LIMIT 1", s.table("BRANCHMST")),
                         {std::string(code)});
    // A null share reads as 0 through the as() default, the same as an unknown branch.
    return r.empty() ? 0.0 : r[0][0].as<double>(0.0);
}

std::string GetBranchCtclTermId(Session& s, std::string_view c) {
    return lookup(s, "BRANCHMST", "ctcltermid", "code", c, "", "0");
}
std::string GetBranchDealer(Session& s, std::string_view c) { return lookup(s, "BRANCHMST", "brdealer", "code", c, "", "0"); }
std::string GetSubBranchIntroducer(Session& s, std::string_view c) {
    return lookup(s, "BRANCHMST_SUB", "introducercode", "subcode", c);
}

int GetLotSize(Session& s, std::string_view contract) {
    auto r = s.db().exec(fmt::format("SELECT lotsize FROM {} WHERE contname = $1 LIMIT 1", s.table("CONTRACTS")),
                         {std::string(contract)});
    if (r.empty())
        throw db::Error(db::kNoDataSqlState, fmt::format("The contract {} is not in the contract master.", contract));
    // A null lot size gives 0, while an unknown contract has already raised above.
    return r[0][0].as<int>(0);
}

bool PartyExists(Session& s, std::string_view code) {
    return exists(s, "PARTYMST", "par_code = $1", {without_apostrophes(code)});
}
bool PendingPartyExists(Session& s, std::string_view code) {
    return exists(s, "PARTYMST_PENDING", "par_code = $1", {std::string(code)});
}
bool IsSundryParty(Session& s, std::string_view code) {
    // PostgreSQL's LIKE is case-sensitive, so a group code starting "sundry" does not count.
    return exists(s, "PARTYMST", "par_code = $1 AND groupcode LIKE 'Sundry%'", {std::string(code)});
}
bool IsPartyDisabled(Session& s, std::string_view code) {
    // A null ACSTATUS counts as enabled.
    return exists(s, "PARTYMST", "par_code = $1 AND COALESCE(acstatus,'Enabled') = 'Disabled'", {std::string(code)});
}
bool BranchExists(Session& s, std::string_view code) { return exists(s, "BRANCHMST", "code = $1", {std::string(code)}); }
bool GroupExists(Session& s, std::string_view code) {
    return exists(s, "GROUPCLNTMST", "groupcode = $1", {std::string(code)});
}
bool ScripExists(Session& s, std::string_view code, std::string_view series) {
    if (series.empty()) return exists(s, "SHAREMST", "sh_code = $1", {std::string(code)});
    return exists(s, "SHAREMST", "sh_code = $1 AND sh_series = $2", {std::string(code), std::string(series)});
}

bool CheckScripCode(Session& s, std::string_view code, Prompter& p) {
    // No series is passed, so a code known under any series passes.
    if (code.empty() || ScripExists(s, code)) return true;
    p.message("Scrip Code  Doesn't Exist");
    return false;
}

bool IsValidPinCode(std::string_view v) {
    // Example: "400001" passes, while "040001", "40001" and "40000A" fail.
    return !blank(v) && v.size() == 6 && all_digits(v) && v[0] != '0';
}

bool IsValidPan(std::string_view v) {
    if (blank(v) || v.size() != 10) return false;
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Example: "AAAAA0000A" passes. "AAAA10000A" fails on its fifth character, "AAAAA00000" on its
    // tenth, and "AAAAA0000" on its length.
    if (std::any_of(v.begin(), v.begin() + 5, digit)) return false;
    if (digit(v[9])) return false;
    return all_digits(v.substr(5, 4));
}

}  // namespace tarvex
