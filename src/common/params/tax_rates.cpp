/*
 * Looks up tax rates for a date and GST state codes for a client. GST-family rates come from
 * STAXMASTER by tax code and date range. Service tax comes from PARA, with the rate switching at
 * staxforcedate. The KKC and SBC cesses come from SBCSTAXMST_CAP once PARA's application date is
 * reached. the_rate requires exactly one matching row, so overlapping periods raise instead of one
 * being picked. The state codes fall back to PARA's default state code.
 */
#include "common/params/tax_rates.h"

#include "common/db/primitives.h"
#include "db/error.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// The rate of the rows a look-up found: exactly one is required.
double the_rate(const db::Result& r, std::string_view what, const db::Date& date) {
    if (r.empty())
        throw db::Error(db::kNoDataSqlState, fmt::format("No {} rate is in force on {}.", what, format_date(date)));
    // 21000 is the standard SQLSTATE for a cardinality violation, used here when more than one
    // period covers the date.
    if (r.size() > 1)
        throw db::Error("21000", fmt::format("{} {} rates are in force on {}: their periods overlap.", r.size(), what,
                                             format_date(date)));
    // A null rate in the single row gives 0, as the COALESCE in the queries already does in SQL.
    return r[0][0].as<double>(0.0);
}

double cess_rate(Session& s, const db::Date& date, const char* app_col, const char* code_col, const char* what) {
    // The application test and the control code come from one PARA row, and that code then selects
    // the cess rows by sbctaxtype.
    auto para = s.db().exec(fmt::format("SELECT $1::date >= {}, {} FROM {} LIMIT 1", app_col, code_col,
                                        s.table("PARA")),
                            {date});
    if (para.empty()) throw db::Error(db::kNoDataSqlState, "The company parameters are missing: PARA has no row.");
    if (!para[0][0].as<bool>(false)) return 0;  // before the cess applies, or no application date
    // Both ends of a period are inclusive, e.g. 01-06 to 31-05 of the next year covers both 01-06
    // and 31-05.
    auto r = s.db().exec(fmt::format("SELECT COALESCE(sbctaxper,0) FROM {} WHERE sbctaxtype = $1 "
                                     "AND datefrom <= $2 AND dateto >= $2",
                                     s.table("SBCSTAXMST_CAP")),
                         {para[0][1].text(), date});
    return the_rate(r, what, date);
}

}  // namespace

double GetGstRate(Session& s, std::string_view tax_code, const db::Date& date) {
    // Only rows with flag 'Y' count, so rows with any other flag are neither found nor counted as
    // overlaps.
    auto r = s.db().exec(fmt::format("SELECT COALESCE(taxper,0) FROM {} WHERE taxcode = $1 AND flag = 'Y' "
                                     "AND datefrom <= $2 AND dateto >= $2",
                                     s.table("STAXMASTER")),
                         {std::string(tax_code), date});
    return the_rate(r, tax_code, date);
}

double GetCgstRate(Session& s, const db::Date& date) { return GetGstRate(s, "CGST", date); }
double GetSgstRate(Session& s, const db::Date& date) { return GetGstRate(s, "SGST", date); }
double GetIgstRate(Session& s, const db::Date& date) { return GetGstRate(s, "IGST", date); }
double GetUttRate(Session& s, const db::Date& date) { return GetGstRate(s, "UTT", date); }

double GetServiceTaxRate(Session& s, const db::Date& date) {
    // The rate column is chosen in SQL: staxper8 before staxforcedate and staxper from that date
    // on. A null force date makes the CASE take staxper, so the force date is tested below before
    // the rate.
    auto r = s.db().exec(fmt::format("SELECT staxforcedate, CASE WHEN $1::date < staxforcedate THEN staxper8 "
                                     "ELSE staxper END FROM {} LIMIT 1",
                                     s.table("PARA")),
                         {date});
    if (r.empty()) throw db::Error(db::kNoDataSqlState, "The company parameters are missing: PARA has no row.");
    if (r[0][0].is_null())
        throw db::Error(db::kNoDataSqlState, "The service-tax force date is not set in the company parameters.");
    if (r[0][1].is_null())
        throw db::Error(db::kNoDataSqlState,
                        fmt::format("No service-tax rate is set for {} in the company parameters.", format_date(date)));
    // The stored value is divided by 100, e.g. 15 becomes 0.15.
    return r[0][1].as<double>() / 100.0;
}

double GetKkcRate(Session& s, const db::Date& date) { return cess_rate(s, date, "kkcappdate", "kkccontrolcode", "KKC"); }
double GetSbcRate(Session& s, const db::Date& date) { return cess_rate(s, date, "sbcappdate", "sbccontrolcode", "SBC"); }

std::string GetClientStateCode(Session& s, std::string_view client) {
    // The party's own GST state code is used first, and PARA's def_stcode when that is null. An
    // unknown client or an empty PARA gives an empty string, because the join then has no rows.
    auto r = s.db().exec(fmt::format("SELECT COALESCE(p.gststatecode, a.def_stcode) FROM {} p "
                                     "CROSS JOIN (SELECT def_stcode FROM {} LIMIT 1) a WHERE p.par_code = $1 LIMIT 1",
                                     s.table("PARTYMST"), s.table("PARA")),
                         {std::string(client)});
    return r.empty() ? std::string() : r[0][0].text();
}

std::string GetDealingStateCode(Session& s, std::string_view client) {
    // Because of the inner join, a client whose branchind has no BRANCHMST row gives an empty
    // string, not the default. A branch with a null stcode gets PARA's def_stcode.
    auto r = s.db().exec(fmt::format("SELECT COALESCE(b.stcode, a.def_stcode) FROM {} p JOIN {} b ON b.code = p.branchind "
                                     "CROSS JOIN (SELECT def_stcode FROM {} LIMIT 1) a WHERE p.par_code = $1 LIMIT 1",
                                     s.table("PARTYMST"), s.table("BRANCHMST"), s.table("PARA")),
                         {std::string(client)});
    return r.empty() ? std::string() : r[0][0].text();
}

}  // namespace tarvex
