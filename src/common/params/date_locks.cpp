/*
 * Decides whether a date falls under an exchange's lock, and moves the lock date forward after
 * billing. check reads the lock date from PARA for NFO or from PARA_FIXES otherwise. It then reads
 * the user's unlock days and LOCK_MASTER flag from USERFILE and compares the dates with
 * std::chrono day arithmetic. The two public checks differ only in their unlock-days column.
 * AdvanceLockDate moves the lock row in one UPDATE … FROM statement and reads the row back when
 * nothing was updated.
 */
#include "common/params/date_locks.h"

#include "common/exchange/exchange_settings.h"
#include "db/error.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// Only "NFO" maps to PARA, so the name must already be normalized.
std::string lock_table(Session& s, const std::string& exchange) {
    return s.table(exchange == "NFO" ? "PARA" : "PARA_FIXES");
}

// The unlock-days column is chosen by the program.
DateLock check(Session& s, const db::Date& date, std::string_view user_id, std::string_view exchange,
               const char* days_col) {
    std::string ex = normalize_exchange(exchange);
    auto para = s.db().exec(
        fmt::format("SELECT fodatelocknew FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1", lock_table(s, ex)),
        {ex});
    // A missing settings row raises instead of leaving the date unlocked. Both look-ups run before
    // the lock date is tested, so an unknown user raises even when no lock date is set.
    if (para.empty())
        throw db::Error(db::kNoDataSqlState, fmt::format("The settings of exchange {} are missing.", ex));
    auto user = s.db().exec(fmt::format("SELECT COALESCE({},0)::int, COALESCE(lock_master,0) <> 0 FROM {} "
                                        "WHERE upper(userid) = upper($1) LIMIT 1",
                                        days_col, s.table("USERFILE")),
                            {std::string(user_id)});
    if (user.empty())
        throw db::Error(db::kNoDataSqlState, fmt::format("The user {} is not known.", user_id));
    DateLock out;
    out.lock_date = para[0][0].opt<db::Date>();
    if (!out.lock_date) return out;
    out.LockMasters = user[0][1].as<bool>();
    using namespace std::chrono;
    // Example: a lock date of 31-03 with 5 unlock days gives last_locked 26-03, so 26-03 is locked
    // and 27-03 is open.
    sys_days last_locked = sys_days(*out.lock_date) - days(user[0][0].as<int>());
    out.locked = sys_days(date) <= last_locked;
    return out;
}

}  // namespace

DateLock IsDateLocked(Session& s, const db::Date& date, std::string_view user_id, std::string_view exchange) {
    return check(s, date, user_id, exchange, "founlockdays");
}

DateLock IsVoucherDateLocked(Session& s, const db::Date& date, std::string_view user_id, std::string_view exchange) {
    DateLock l = check(s, date, user_id, exchange, "unlockvou");
    // LockMasters is cleared so that voucher checks never report the master lock, whatever
    // USERFILE holds.
    l.LockMasters = false;
    return l;
}

std::optional<db::Date> AdvanceLockDate(Session& s, const db::Date& bill_date, std::string_view exchange) {
    std::string ex = normalize_exchange(exchange);
    // The subquery yields a row only when autolockdata is 'Y'; otherwise the UPDATE matches
    // nothing and returns no rows. GREATEST keeps the later date. For example, bill date 10-04
    // with 5 days gives 05-04, which leaves a stored 07-04 unchanged.
    constexpr const char* sql = R"(
UPDATE {lock} l SET fodatelocknew = GREATEST(COALESCE(l.fodatelocknew, x.newdate), x.newdate)
  FROM (SELECT $1::date - COALESCE(autolockdays, 5)::int AS newdate FROM {params}
         WHERE COALESCE(exchange,'NFO') = $2 AND autolockdata = 'Y' LIMIT 1) x
 WHERE COALESCE(l.exchange,'NFO') = $2
RETURNING l.fodatelocknew)";
    auto r = s.db().exec(fmt::format(sql, fmt::arg("lock", lock_table(s, ex)),
                                     fmt::arg("params", s.table(ex == "NFO" ? "PARAMETERS" : "PARAMETERS_FIXES"))),
                         {bill_date, ex});
    if (!r.empty()) return r[0][0].opt<db::Date>();
    // When nothing was updated, the current lock date is read so the caller still gets the date in
    // force; a missing settings row gives nullopt.
    auto cur = s.db().exec(
        fmt::format("SELECT fodatelocknew FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1", lock_table(s, ex)),
        {ex});
    return cur.empty() ? std::nullopt : cur[0][0].opt<db::Date>();
}

}  // namespace tarvex
