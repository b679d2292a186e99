/*
 * Reads the firm's clearing and trading member identifiers and exchange flags from the owner's
 * parameter tables: PARA for NFO and PARA_FIXES for other exchanges. read_required raises a
 * no-data error when the exchange has no row, while read_optional and fixes_member_id return an
 * empty string. The queries differ in how they treat a null exchange column: most read it as NFO,
 * fixes_member_id reads it as BFO, and GetFixesTradingMemberId never matches it.
 */
#include "common/exchange/exchange_ids.h"

#include "common/exchange/exchange_settings.h"
#include "db/error.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// The column is chosen by the program, never by input.
std::string read_required(Session& s, std::string_view column, const std::string& exchange) {
    // A null exchange counts as NFO in either table, and only the first matching row is read.
    const char* table = exchange == "NFO" ? "PARA" : "PARA_FIXES";
    auto r = s.db().exec(
        fmt::format("SELECT {} FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1", column, s.table(table)),
        {exchange});
    // An empty exchange is shown as "(none)" so the message still names something.
    if (r.empty())
        throw db::Error(db::kNoDataSqlState,
                        fmt::format("The settings of exchange {} are missing: {} has no row for it.",
                                    exchange.empty() ? "(none)" : exchange, table));
    return r[0][0].text();
}

// Returns the first column of the first row, or an empty string when no row matches.
std::string read_optional(Session& s, const std::string& sql, const std::string& value) {
    auto r = s.db().exec(sql, {value});
    return r.empty() ? std::string() : r[0][0].text();
}

std::string fixes_member_id(Session& s, const char* exchange) {
    auto r = s.db().exec(fmt::format("SELECT nsetrdid FROM {} WHERE COALESCE(exchange,'BFO') = $1 LIMIT 1",
                                     s.table("PARA_FIXES")),
                         {exchange});
    return r.empty() ? std::string() : r[0][0].text();
}

}  // namespace

std::string GetClearingMemberId(Session& s, std::string_view exchange) {
    return read_required(s, "focmid", normalize_exchange(exchange));
}

std::string GetClearingBank(Session& s, std::string_view exchange) {
    return read_required(s, "foclgbank", normalize_exchange(exchange));
}

std::string GetTradingMemberId(Session& s, std::string_view exchange) {
    return read_required(s, "nsetrdid", normalize_exchange(exchange));
}

std::string GetSecMarginControl(Session& s, std::string_view exchange) {
    // NSE is read as NFO; any other exchange is used as given, without normalize_exchange.
    return read_required(s, "secmargincontrolfo", exchange == "NSE" ? std::string("NFO") : std::string(exchange));
}

std::string GetNotCrContraFlag(Session& s, std::string_view exchange) {
    std::string ex(exchange);
    const char* table = ex == "NFO" ? "PARA" : "PARA_FIXES";
    auto r = s.db().exec(fmt::format("SELECT COALESCE(not_cr_contra_fo,'N') FROM {} "
                                     "WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1",
                                     s.table(table)),
                         {ex});
    // No row and a null flag both give "N".
    return r.empty() ? std::string("N") : r[0][0].text();
}

std::string GetFixesTradingMemberId(Session& s, std::string_view exchange) {
    return read_optional(
        s, fmt::format("SELECT nsetrdid FROM {} WHERE exchange = $1 LIMIT 1", s.table("PARA_FIXES")),
        std::string(exchange));
}

// Because null exchanges default to BFO, a PARA_FIXES row with no exchange answers for BFO.
std::string GetBfoTradingMemberId(Session& s) { return fixes_member_id(s, "BFO"); }
std::string GetBcomTradingMemberId(Session& s) { return fixes_member_id(s, "BCOM"); }
std::string GetNcomTradingMemberId(Session& s) { return fixes_member_id(s, "NCOM"); }

std::string GetNfoTradingMemberId(Session& s) {
    return read_optional(
        s, fmt::format("SELECT nsetrdid FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1", s.table("PARA")),
        "NFO");
}

// An empty id gives false without a query; only PARA's FOCMID column is checked.
bool IsOwnClearingMemberId(Session& s, std::string_view id) {
    if (id.empty()) return false;
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE focmid = $1 LIMIT 1", s.table("PARA")), {std::string(id)})
                .empty();
}

}  // namespace tarvex
