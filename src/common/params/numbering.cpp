/*
 * Draws bill and voucher numbers from the BILLNOFILE counters. GetNextBillNo chooses by
 * PARA.CONT_VOUNO between a counter per date and GetNextBillNoMonthly. The monthly scheme picks
 * its key date from VOU_SERIES.MONTHLY, and both schemes end in DrawCounter's single upsert.
 */
#include "common/params/numbering.h"

#include "common/params/company_params.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// The ON CONFLICT target needs a unique constraint on (billdate, billtype). $3 is inserted for a
// new key and also used when an existing lastno is null.
constexpr const char* kDrawSql = R"(
INSERT INTO {} AS b (billdate, billtype, lastno) VALUES ($1, $2, $3)
ON CONFLICT (billdate, billtype)
DO UPDATE SET lastno = CASE WHEN b.lastno IS NULL THEN $3 ELSE b.lastno + 1 END
RETURNING lastno)";

}  // namespace

long long DrawCounter(Session& s, const db::Date& key_date, std::string_view series, long long first) {
    return s.db()
        .exec(fmt::format(kDrawSql, s.table("BILLNOFILE")), {key_date, std::string(series), first})
        .value<long long>();
}

std::string GetVouSeriesMonthly(Session& s, std::string_view series) {
    auto r = s.db().exec(fmt::format("SELECT COALESCE(monthly,'Y') FROM {} WHERE COALESCE(voutype,'') || "
                                     "COALESCE(series,'') = $1 LIMIT 1",
                                     s.table("VOU_SERIES")),
                         {std::string(series)});
    return r.empty() ? std::string("Y") : r[0][0].text();
}

std::string GetNextBillNoMonthly(Session& s, std::string_view series, const db::Date& date) {
    using namespace std::chrono;
    // Every date of a month maps to the month's first day, e.g. 17-08 and 30-08 share the counter
    // keyed 01-08.
    db::Date key = date.year() / date.month() / day(1);
    if (GetVouSeriesMonthly(s, series) == "N") key = year(2050) / March / day(31);
    long long n = DrawCounter(s, key, series, series == "CUST" ? 800001 : 1);
    // {:07d} pads to seven digits, e.g. 42 becomes "0000042" and 800001 becomes "0800001"; larger
    // numbers keep all their digits.
    return fmt::format("{:07d}", n);
}

std::string GetNextBillNo(Session& s, std::string_view series, const db::Date& date) {
    if (GetContVouNoFlag(s) == "Y") return GetNextBillNoMonthly(s, series, date);
    return std::to_string(DrawCounter(s, date, series, series == "CUST" ? 900001 : 1));
}

}  // namespace tarvex
