/*
 * Reads single company settings from PARA, PARAMETERS, TAX_DETAIL, INSP_PARA and related tables,
 * running one query through the session on each call. Small helpers share the common patterns.
 * para_text returns one PARA column with a fallback, and report_option tests an INSP_PARA caption.
 * clearing_start uses parameters_row to evaluate a start-date test in SQL and pick the clearing
 * house. Table names come from s.table and column names are program constants formatted into the
 * SQL; dates, captions and codes are bound as parameters. Some getters fall back to defaults on a
 * missing row, while others raise db::Error.
 */
#include "common/params/company_params.h"

#include "common/params/secret.h"
#include "db/error.h"

#include <fmt/format.h>

namespace tarvex {

namespace {

// The first column of the first row of PARA, or the fallback when there is
// no row or the value is null. The column is the program's, never input.
std::string para_text(Session& s, std::string_view column, const char* fallback) {
    // The column name is formatted into the SQL text, so only fixed program column names may be
    // passed here.
    auto r = s.db().exec(fmt::format("SELECT {} FROM {} LIMIT 1", column, s.table("PARA")));
    if (r.empty() || r[0][0].is_null()) return fallback;
    return r[0][0].text();
}

// True only when INSP_PARA has a row with this caption in columnlist and hide equal to 'Y'; a
// missing row or any other hide value gives false.
bool report_option(Session& s, const char* caption) {
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE columnlist = $1 AND hide = 'Y' LIMIT 1",
                                  s.table("INSP_PARA")),
                      {caption})
                .empty();
}

// The one PARAMETERS row the date tests read; an empty table raises.
db::Row parameters_row(const db::Result& r) {
    // The error is raised as a db::Error with the no-data SQLSTATE instead of returning a default,
    // so the date tests never answer when the settings are missing.
    if (r.empty()) throw db::Error(db::kNoDataSqlState, "The company parameters are missing: PARAMETERS has no row.");
    return r[0];
}

ClearingStart clearing_start(Session& s, const db::Date& date, const char* start_col, const char* house_col,
                             const char* home) {
    // The date is compared in SQL and the house column is read in the same statement, so the flag
    // and the house both come from one PARAMETERS row.
    auto r = s.db().exec(fmt::format("SELECT $1::date >= {} AS on_or_after, {} FROM {} LIMIT 1", start_col, house_col,
                                     s.table("PARAMETERS")),
                         {date});
    auto row = parameters_row(r);
    ClearingStart out;
    out.on_or_after = row[0].as<bool>(false);  // no start date: never
    // The house column counts only on or after the start. A null house, or a date before the
    // start, gives the home value, e.g. FO before cl_startdate_fo gives "NFO".
    out.clearing_house = out.on_or_after ? row[1].as<std::string>(home) : home;
    return out;
}

}  // namespace

int GetMtmDays(Session& s) {
    auto r = s.db().exec(fmt::format("SELECT mtmdays FROM {} LIMIT 1", s.table("PARA")));
    // A missing row and a null mtmdays both give 0.
    return r.empty() ? 0 : r[0][0].as<int>(0);
}

std::string GetSmtpUserId(Session& s) { return para_text(s, "smtpuserid", ""); }

// The stored value is decrypted only when it carries the protected prefix. unprotect_secret raises
// when the key is missing or the value can't be opened, and that exception reaches the caller.
std::string GetSmtpPassword(Session& s) { return unprotect_secret(para_text(s, "smtpassword", "")); }

void SaveSmtpPassword(Session& s, std::string_view password) {
    // An empty password is stored as an empty string without calling protect_secret, so clearing
    // it needs no secret key. The UPDATE has no WHERE, so it writes every PARA row.
    std::string stored = password.empty() ? std::string() : protect_secret(password);
    s.db().exec(fmt::format("UPDATE {} SET smtpassword = $1", s.table("PARA")), {stored});
}

std::string GetStampDutyControlAccount(Session& s) {
    auto r = s.db().exec(fmt::format("SELECT stampdutycontrol FROM {} LIMIT 1", s.table("PARA")));
    // Unlike the para_text getters, a missing PARA row raises here instead of giving a default.
    if (r.empty()) throw db::Error(db::kNoDataSqlState, "The company parameters are missing: PARA has no row.");
    return r[0][0].text();
}

std::string GetExchangeFileFolder(Session& s) { return para_text(s, "folders_fo", ""); }
std::string GetContVouNoFlag(Session& s) { return para_text(s, "cont_vouno", "N"); }
std::string GetVouEnableCap(Session& s) { return para_text(s, "vou_enable_cap", "N"); }
std::string GetGstStateSource(Session& s) { return para_text(s, "branch_headoff_gst", "B"); }

std::string GetTax3ControlAccount(Session& s, std::string_view exchange, std::string_view tax_type) {
    // Callers may pass "NFO", which is looked up as "FO", e.g. ("NFO","GST") becomes ("FO","GST").
    // Other exchanges are used as given.
    std::string ex = exchange == "NFO" ? std::string("FO") : std::string(exchange);
    auto r = s.db().exec(fmt::format("SELECT stax_controlac_tax3 FROM {} WHERE exchange = $1 AND taxtype = $2 "
                                     "AND stax_controlac_tax3 IS NOT NULL LIMIT 1",
                                     s.table("TAX_DETAIL")),
                         {ex, std::string(tax_type)});
    return r.empty() ? std::string() : r[0][0].text();
}

bool IsTrnxTaxInOtherCharges(Session& s) { return report_option(s, "Include Trnx Tax In Other Charges"); }
bool IsStampDutyInTax2(Session& s) { return report_option(s, "Include StampDuty in Tax2"); }

ClearingStart IsOnOrAfterFoClearingStart(Session& s, const db::Date& date) {
    return clearing_start(s, date, "cl_startdate_fo", "cl_house_fo", "NFO");
}

ClearingStart IsOnOrAfterCashClearingStart(Session& s, const db::Date& date) {
    return clearing_start(s, date, "clearing_startdate", "clearing_house", "NSE");
}

bool IsBankNiftyRateWindow(Session& s, const db::Date& date) {
    // An empty PARAMETERS raises through parameters_row. For example, with a start of 01-04-2023
    // and no end, 15-06-2024 is inside the window and 31-03-2023 is not.
    auto r = s.db().exec(fmt::format("SELECT $1::date >= banknifty_startdate "
                                     "AND $1::date <= COALESCE(banknifty_enddate, DATE '2040-03-31') FROM {} LIMIT 1",
                                     s.table("PARAMETERS")),
                         {date});
    return parameters_row(r)[0].as<bool>(false);
}

std::filesystem::path LoadExportFolder(Session& s) {
    // Rows whose path is blank or only spaces are filtered out in SQL, so the first row with a
    // non-blank path is taken.
    auto r = s.db().exec(fmt::format("SELECT cust_export_path FROM {} WHERE trim(cust_export_path) <> '' LIMIT 1",
                                     s.table("PARAMETERS")));
    if (!r.empty()) {
        std::filesystem::path p = r[0][0].text();
        std::error_code ec;
        // The error_code overload keeps a missing or unreadable folder from throwing; such a path
        // falls through to the program folder.
        if (std::filesystem::is_directory(p, ec)) return p;
    }
    return s.program_folder;
}

db::Result GetCompanyHeader(Session& s) {
    // The CROSS JOIN pairs the PARA row with one PARAMETERS row, so the result has no rows when
    // either table is empty. The SEBI numbers are scalar subqueries, so a missing station or
    // exchange gives null in its column rather than dropping the row.
    constexpr const char* sql = R"(
SELECT a.company, a.finyrfrom, a.finyrto, a.add1, a.add2, a.add3, a.add4, a.phnos,
       concat_ws(' ', COALESCE(a.add1,''), COALESCE(a.add2,''), COALESCE(a.add3,''), COALESCE(a.add4,''),
                 COALESCE(a.phnos,'')) AS "Address",
       COALESCE(a.drcr,'N') AS drcr, a.cinno,
       (SELECT sebino FROM {stn} WHERE stn_code = 'N' LIMIT 1) AS sebinse,
       (SELECT sebino FROM {stn} WHERE stn_code = 'B' LIMIT 1) AS sebibse,
       (SELECT sebino FROM {stn} WHERE stn_code = 'M' LIMIT 1) AS sebimcx,
       (SELECT fosebiregnno FROM {fixes} WHERE exchange = 'MFO' LIMIT 1) AS sebimcxfo,
       a.fosebiregnno AS sebifo, a.bfosebiregno AS bfosebi,
       p.comp_off_name, p.comp_off_cont_no, p.comp_off_email, p.griv_email, p.cin_no
  FROM {para} a CROSS JOIN (SELECT * FROM {parameters} LIMIT 1) p
 LIMIT 1)";
    return s.db().exec(fmt::format(sql, fmt::arg("stn", s.table("STNMAST")), fmt::arg("fixes", s.table("PARA_FIXES")),
                                   fmt::arg("para", s.table("PARA")), fmt::arg("parameters", s.table("PARAMETERS"))));
}

}  // namespace tarvex
