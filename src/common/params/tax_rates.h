// Rates of the indirect taxes in force on a date, and the GST state codes of
// a client. A rate the masters don't give for the date (no row, or two rows
// whose periods overlap) raises: a tax is never silently computed at 0.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <string>
#include <string_view>

namespace tarvex {

// Per cent, from the flagged STAXMASTER row of the code whose period (both
// ends included) holds the date.
double GetCgstRate(Session& s, const db::Date& date);
double GetSgstRate(Session& s, const db::Date& date);
double GetIgstRate(Session& s, const db::Date& date);
double GetUttRate(Session& s, const db::Date& date);
double GetGstRate(Session& s, std::string_view tax_code, const db::Date& date);

// The service-tax rate as a fraction: PARA.STAXPER from STAXFORCEDATE on,
// STAXPER8 before it. A missing force date or rate raises.
double GetServiceTaxRate(Session& s, const db::Date& date);

// Cess rates in per cent: 0 before the cess's application date (or without
// one); from it on, the SBCSTAXMST_CAP rate of the cess's control code.
double GetKkcRate(Session& s, const db::Date& date);
double GetSbcRate(Session& s, const db::Date& date);

// The client's GST state code, PARA.DEF_STCODE when the client has none; ""
// for a code PARTYMST lacks.
std::string GetClientStateCode(Session& s, std::string_view client);
// The state code of the client's branch, DEF_STCODE when the branch has
// none; "" when the client or its branch is unknown.
std::string GetDealingStateCode(Session& s, std::string_view client);

}  // namespace tarvex
