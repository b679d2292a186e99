// Running numbers of bills and vouchers from the counters of BILLNOFILE, one
// counter per series name and key date. A number is drawn in one statement
// (INSERT … ON CONFLICT … DO UPDATE … RETURNING over the unique key of the
// counter), so concurrent callers never get the same number and a new key
// gets exactly one counter row. Inside the caller's transaction the counter
// row stays locked until it commits; a rollback gives the number back.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <string>
#include <string_view>

namespace tarvex {

// The next number of the series for the date. With PARA.CONT_VOUNO "Y" the
// result of GetNextBillNoMonthly; otherwise a counter per date, starting at
// 1 ("CUST": 900001), returned without leading zeros.
std::string GetNextBillNo(Session& s, std::string_view series, const db::Date& date);
// The series-based scheme: one counter per month (or, for a series whose
// VOU_SERIES.MONTHLY is "N", one for good, keyed 31-03-2050), starting at 1
// ("CUST": 800001), returned with at least seven digits.
std::string GetNextBillNoMonthly(Session& s, std::string_view series, const db::Date& date);
// MONTHLY of the VOU_SERIES row whose VOUTYPE and SERIES joined give the
// name; "Y" when null or no row.
std::string GetVouSeriesMonthly(Session& s, std::string_view series);

// The next value of one counter: `first` for a new key or a null LASTNO,
// else LASTNO + 1.
long long DrawCounter(Session& s, const db::Date& key_date, std::string_view series, long long first);

}  // namespace tarvex
