// One value of an exchange's parameter row: member ids, the clearing bank,
// the securities-margin control account, the contra flag. "NFO" reads the
// single PARA row, every other exchange its PARA_FIXES row.
#pragma once

#include "common/session.h"

#include <string>
#include <string_view>

namespace tarvex {

// FOCMID of the exchange (empty means "NFO"); "" when null. An exchange
// without its row raises.
std::string GetClearingMemberId(Session& s, std::string_view exchange);
// foclgbank, as GetClearingMemberId.
std::string GetClearingBank(Session& s, std::string_view exchange);
// NSETRDID, as GetClearingMemberId.
std::string GetTradingMemberId(Session& s, std::string_view exchange);
// secmargincontrolfo; "NSE" reads the NFO row; an empty code finds no row
// and raises.
std::string GetSecMarginControl(Session& s, std::string_view exchange);
// NOT_CR_CONTRA_FO, "N" when null or when the exchange has no row. An empty
// code reads PARA_FIXES and finds no row.
std::string GetNotCrContraFlag(Session& s, std::string_view exchange);
// NSETRDID of the PARA_FIXES row whose EXCHANGE is exactly the code; "" when
// none.
std::string GetFixesTradingMemberId(Session& s, std::string_view exchange);
// NSETRDID of further exchanges; a PARA_FIXES row without a code counts as
// BFO. "" when none.
std::string GetBfoTradingMemberId(Session& s);
std::string GetBcomTradingMemberId(Session& s);
std::string GetNcomTradingMemberId(Session& s);
// NSETRDID of the PARA row; "" when none.
std::string GetNfoTradingMemberId(Session& s);
// True when the id is PARA.FOCMID (the home exchange's clearing member).
bool IsOwnClearingMemberId(Session& s, std::string_view id);

}  // namespace tarvex
