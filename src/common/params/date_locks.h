// The date lock: the company closes its books up to a lock date, kept per
// exchange (PARA.FODATELOCKNEW for NFO, the exchange's PARA_FIXES row for the
// others). One rule serves postings and vouchers: with lock date L and n
// unlock days of the user, the dates up to L - n are locked and the n days
// after stay open; no lock date locks nothing. The administrator is bound
// like every user. User ids are compared without regard to case.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

inline constexpr const char* kDateLockedMessage = "Data is Locked for this date! Contact ADMIN to Release Lock ";

struct DateLock {
    bool locked = false;
    // LockMasters: the user's LOCK_MASTER is set (false without a lock date).
    bool LockMasters = false;
    // The exchange's lock date (VoucherLockDate), when one is set.
    std::optional<db::Date> lock_date;
};

// Imports, postings, recalculations and deletions: USERFILE.FOUNLOCKDAYS.
// A user without a USERFILE row raises.
DateLock IsDateLocked(Session& s, const db::Date& date, std::string_view user_id, std::string_view exchange = "NFO");
// Vouchers: USERFILE.UNLOCKVOU, by the same rule.
DateLock IsVoucherDateLocked(Session& s, const db::Date& date, std::string_view user_id,
                             std::string_view exchange = "NFO");

// Automatic locking after a successful bill posting: when
// PARAMETERS.AUTOLOCKDATA is "Y", the exchange's lock date moves to the bill
// date less AUTOLOCKDAYS (5 when empty), never backward. Returns the lock
// date in force afterwards.
std::optional<db::Date> AdvanceLockDate(Session& s, const db::Date& bill_date, std::string_view exchange = "NFO");

}  // namespace tarvex
