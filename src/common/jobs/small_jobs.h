// Small shared jobs with one caller each: the latest cash-market settlement
// with rates, the closing prices of expiring futures stored per symbol, the
// serial of a new client and the user's voucher-entry rights.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

// "NSE": the RATEFILE settlement ("NG…") with the latest PERIODFROM; "BSE":
// the CLGRATE one ("BG…"). "" when none or for another segment.
std::string GetLatestSettlementNo(Session& s, std::string_view segment);

// The symbol of a contract name: the name less its six-character instrument
// type and its nine-character expiry date (FUTIDXNIFTY28MAR2024 -> NIFTY).
// A name that does not have that form raises.
std::string ContractSymbol(std::string_view contname);

inline constexpr const char* kExpiryPricesExistQuestion =
    "Closing Rates Already imported for this date! Want to ReImport?";

// Stores the closing prices of the futures expiring on the date as the
// closing prices of their symbols, replacing stored prices of that date and
// exchange letter only when the operator agrees (asked before any change).
// Returns the rows stored, or nothing when the operator declined. One
// transaction.
std::optional<long long> SaveExpiryClosingPrices(Session& s, const db::Date& price_date, std::string_view exchange,
                                                 Prompter& p);

// The next client serial: one more than the largest PARTYCOUNT.SLNO, or
// PARAMETERS.PARTYCOUNT (0 when empty) for the first client. Drawn under a
// lock so that concurrent callers never share a serial.
long long GetNextPartySerial(Session& s);

// The SECTYPE rights text of "Voucher Entry" for UserGroupSec, or the
// signed-on user when it is empty; "" when none.
std::string GetVoucherEntryRight(Session& s);

}  // namespace tarvex
