/*
 * Standalone database jobs: the latest settlement number of a segment, the symbol cut from a
 * contract name, saving expiry-day closing prices, handing out party serials and reading the
 * Voucher Entry right. SaveExpiryClosingPrices asks the Prompter before replacing stored prices.
 * The price and serial jobs run inside a db::Transaction that is committed at the end.
 */
#include "common/jobs/small_jobs.h"

#include "db/error.h"

#include <cctype>
#include <fmt/format.h>

namespace tarvex {

namespace {

std::string upper(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The symbol cut out of CONTNAME in SQL: instrument type (6), symbol, expiry
// DDMONYYYY (9). Rows whose names do not end in a date are left out.
constexpr const char* kInsertPricesSql = R"(
INSERT INTO {sym} (wdate, symbol, closprice, exchange)
SELECT $1, substr(contname, 7, length(contname) - 15), COALESCE(closprice, 0), left(exchange, 1)
  FROM {px}
 WHERE wdate = $1 AND expirydate = wdate AND strikeprice = 0 AND COALESCE(exchange,'NFO') = $2
   AND contname ~ '^[A-Z]{{6}}.+[0-9]{{2}}[A-Z]{{3}}[0-9]{{4}}$')";

}  // namespace

std::string GetLatestSettlementNo(Session& s, std::string_view segment) {
    const char* rates;
    const char* column;
    const char* prefix;
    // Only "NSE" and "BSE" are known; each picks its rate table, column and settlement prefix, and
    // any other segment returns "" without a query.
    if (segment == "NSE") rates = "RATEFILE", column = "rate_settno", prefix = "NG%";
    else if (segment == "BSE") rates = "CLGRATE", column = "clg_settno", prefix = "BG%";
    else return {};
    // The join keeps only rate rows whose settlement exists in SETTFILE with the segment's prefix;
    // the one with the latest period start wins, null periods sort last, and "" comes back when
    // there is none.
    auto r = s.db().exec(fmt::format("SELECT r.{0} FROM {1} r JOIN {2} t ON t.settno = r.{0} WHERE t.settno LIKE $1 "
                                     "ORDER BY t.periodfrom DESC NULLS LAST LIMIT 1",
                                     column, s.table(rates), s.table("SETTFILE")),
                         {prefix});
    return r.empty() ? std::string() : r[0][0].text();
}

std::string ContractSymbol(std::string_view name) {
    auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    // Checks the shape the SQL pattern also requires: more than 15 characters, six capitals, then
    // a DDMONYYYY tail. For a 20-character name the symbol is the 5 characters from offset 6,
    // between the 6-letter type and the 9-character expiry.
    bool ok = name.size() > 15;
    for (size_t i = 0; ok && i < 6; ++i) ok = is_upper(name[i]);
    if (ok) {
        auto date = name.substr(name.size() - 9);
        ok = is_digit(date[0]) && is_digit(date[1]) && is_upper(date[2]) && is_upper(date[3]) && is_upper(date[4]);
        for (size_t i = 5; ok && i < 9; ++i) ok = is_digit(date[i]);
    }
    // 22000 is the SQL data-exception class; a lower-case type or a name with no room for a symbol
    // raises here.
    if (!ok) throw db::Error("22000", fmt::format("\"{}\" is not a contract name (type, symbol, DDMONYYYY).", name));
    return std::string(name.substr(6, name.size() - 15));
}

std::optional<long long> SaveExpiryClosingPrices(Session& s, const db::Date& price_date, std::string_view exchange,
                                                 Prompter& p) {
    auto& con = s.db();
    // An empty exchange means "NFO"; prices are stored under the code's first letter only, the
    // same letter the INSERT writes with left(exchange, 1).
    std::string ex(exchange.empty() ? "NFO" : exchange);
    std::string letter = ex.substr(0, 1);
    const std::string sym = s.table("FOSYMBOLCLOSPRICE");
    constexpr const char* kStoredCondition = "wdate = $1 AND COALESCE(exchange,'N') = $2";
    // Existing rows for the day and letter, with null-letter rows counted as "N", trigger the
    // question; declining returns nullopt and changes nothing.
    bool stored = !con.exec(fmt::format("SELECT 1 FROM {} WHERE {} LIMIT 1", sym, kStoredCondition),
                            {price_date, letter})
                       .empty();
    if (stored && !p.confirm(kExpiryPricesExistQuestion)) return std::nullopt;

    // The delete and the insert run in one transaction, so the old prices are replaced together
    // with the new ones; the result is the number of rows inserted, which may be zero.
    db::Transaction tx(con);
    con.exec(fmt::format("DELETE FROM {} WHERE {}", sym, kStoredCondition), {price_date, letter});
    long long n = con.exec(fmt::format(kInsertPricesSql, fmt::arg("sym", sym), fmt::arg("px", s.table("FODAILYPRICE"))),
                           {price_date, ex})
                      .affected();
    tx.commit();
    return n;
}

long long GetNextPartySerial(Session& s) {
    // The lock serialises concurrent callers until their transactions end;
    // the sequence remembers the last serial handed out, so a serial given
    // but not yet saved is never given twice.
    constexpr const char* sql = R"(
WITH base AS (SELECT COALESCE((SELECT max(slno) + 1 FROM {cnt}),
                              (SELECT COALESCE(partycount, 0) FROM {prm} LIMIT 1), 0) AS n)
SELECT CASE WHEN q.is_called AND q.last_value >= base.n THEN nextval({seqlit})
            ELSE setval({seqlit}, base.n::bigint, true) END
  FROM base, {seq} q)";
    auto& con = s.db();
    db::Transaction tx(con);
    // The lock key is hashtext of the qualified sequence name, so every caller using that same
    // name waits on one lock.
    con.exec("SELECT pg_advisory_xact_lock(hashtext($1))", {s.table("PARTYCOUNT_SEQ")});
    // The base n is max(PARTYCOUNT.slno)+1, else PARAMETERS.partycount, else 0. If the sequence
    // was already used at or above n, nextval gives its last value + 1; otherwise setval moves it
    // to n and returns n. With a max slno of 41, n is 42: a sequence at 45 yields 46, and one at
    // 30 yields 42.
    long long n = con.exec(fmt::format(sql, fmt::arg("seqlit", db::quote_literal(s.table("PARTYCOUNT_SEQ"))),
                                       fmt::arg("seq", s.table("PARTYCOUNT_SEQ")),
                                       fmt::arg("cnt", s.table("PARTYCOUNT")), fmt::arg("prm", s.table("PARAMETERS"))))
                      .value<long long>();
    tx.commit();
    return n;
}

std::string GetVoucherEntryRight(Session& s) {
    // The group security id, when set, stands in for the login id; both sides are upper-cased, so
    // the match ignores ASCII case, and "" comes back when there is no Voucher Entry row.
    std::string user = upper(s.login.UserGroupSec.empty() ? s.login.LoginUserId : s.login.UserGroupSec);
    auto r = s.db().exec(fmt::format("SELECT sectype FROM {} WHERE upper(userid) = $1 AND mnuname = 'Voucher Entry' "
                                     "LIMIT 1",
                                     s.table("FOMNUFILENEW")),
                         {user});
    return r.empty() ? std::string() : r[0][0].text();
}

}  // namespace tarvex
