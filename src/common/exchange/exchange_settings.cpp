/*
 * Loads one exchange's settings into an ExchangeSettings value from three queries: the exchange's
 * PARA or PARA_FIXES row, its PARAMETERS or PARAMETERS_FIXES row, and the first PARA row for the
 * company-wide flag. All three results are fetched and checked before any field is read, and null
 * columns fall back to the defaults coded here. stt_on_bill and stamp_on_bill then narrow the
 * loaded flags to a bill date.
 */
#include "common/exchange/exchange_settings.h"

#include "common/db/primitives.h"
#include "db/error.h"

#include <chrono>
#include <fmt/format.h>

namespace tarvex {

namespace {

// COALESCE makes a row whose EXCHANGE is null answer to "NFO", so the home PARA and PARAMETERS
// rows match without a stored exchange code.
constexpr const char* kRowA = R"(
SELECT prem_strike_appdate, voucherflag, staxcd, amt_round, nsetaxcd, stampdutynarr, stampdutycontrol,
       option_tax_effdate, option_tax_per, fosttonbilleffectdate, fostamponbilleffectdate,
       fosttcontrolaccount, turntaxonexp, minbrokbill, minstampbill, activeapply, incl_serv_tax3,
       member, batch_time_fo, local_ip_fo, maxbrok
  FROM {} WHERE COALESCE(exchange,'NFO') = $1)";
constexpr const char* kRowB = R"(
SELECT sttpayenablefo, stamponexp, ign_party_taxes_fo, trnx_taxmst, esas_pro
  FROM {} WHERE COALESCE(exchange,'NFO') = $1)";
constexpr const char* kRowC = "SELECT trn_sum_flag FROM {} LIMIT 1";

// Exactly one row is required: none raises with the no-data SQL state, two or more with 21000, and
// both messages name the exchange and the table.
db::Row the_row(const db::Result& r, std::string_view exchange, std::string_view table) {
    if (r.empty())
        throw db::Error(db::kNoDataSqlState,
                        fmt::format("The settings of exchange {} are missing: {} has no row for it.", exchange, table));
    if (r.size() > 1)
        throw db::Error("21000",
                        fmt::format("The settings of exchange {} are ambiguous: {} has {} rows for it.", exchange,
                                    table, r.size()));
    return r[0];
}

std::string text_or(const db::Field& f, const char* fallback) { return f.is_null() ? fallback : f.text(); }

}  // namespace

std::string normalize_exchange(std::string_view exchange) {
    return exchange.empty() ? std::string("NFO") : std::string(exchange);
}

// Both the flag and the date must be set; dates are compared as whole days, so a bill on the
// stored day gives true and one on the day before gives false.
bool ExchangeSettings::stt_on_bill(const db::Date& bill_date) const {
    return SttOnBill && SttOnBillFromDate &&
           std::chrono::sys_days(bill_date) >= std::chrono::sys_days(*SttOnBillFromDate);
}

bool ExchangeSettings::stamp_on_bill(const db::Date& bill_date) const {
    return StampOnBill && StampOnBillFromDate &&
           std::chrono::sys_days(bill_date) >= std::chrono::sys_days(*StampOnBillFromDate);
}

ExchangeSettings LoadExchangeSettings(Session& s, std::string_view exchange) {
    ExchangeSettings x;
    x.Exchange = normalize_exchange(exchange);
    // An empty code has already become "NFO" here, so it reads the home tables; any other code,
    // "NSE" included, reads the _FIXES tables.
    const bool home = x.Exchange == "NFO";
    const char* para = home ? "PARA" : "PARA_FIXES";
    const char* parameters = home ? "PARAMETERS" : "PARAMETERS_FIXES";
    auto& con = s.db();

    auto ra = con.exec(fmt::format(kRowA, s.table(para)), {x.Exchange});
    auto a = the_row(ra, x.Exchange, para);
    auto rb = con.exec(fmt::format(kRowB, s.table(parameters)), {x.Exchange});
    auto b = the_row(rb, x.Exchange, parameters);
    auto rc = con.exec(fmt::format(kRowC, s.table("PARA")));
    // The company flag comes from whichever PARA row the database returns first, for every
    // exchange.
    if (rc.empty()) throw db::Error(db::kNoDataSqlState, "The company parameters are missing: PARA has no row.");

    // A null date takes the fixed default text; a stored one is turned into text by format_date.
    x.ExchPremStrikeAppDate =
        a["prem_strike_appdate"].is_null() ? "01-06-2007" : format_date(a["prem_strike_appdate"].as<db::Date>());
    // Any text but exactly "N" turns vouchers on.
    x.ExchVoucherFlag = a["voucherflag"].text() != "N";
    x.ExchStaxCd = a["staxcd"].text();
    x.ExchAmtRound = text_or(a["amt_round"], "N");
    x.ExchNseTaxCd = a["nsetaxcd"].text();
    x.ExchStampDutyNarr = a["stampdutynarr"].text();
    x.ExchStampDutyControl = a["stampdutycontrol"].text();
    x.ExchOptionTaxEffDate = a["option_tax_effdate"].opt<db::Date>();
    x.ExchOptionTaxPer = a["option_tax_per"].as<double>(0.0);
    x.SttOnBillFromDate = a["fosttonbilleffectdate"].opt<db::Date>();
    // The flags follow the dates: a null effective date turns the charge off on bills whatever the
    // bill date.
    x.SttOnBill = x.SttOnBillFromDate.has_value();
    x.StampOnBillFromDate = a["fostamponbilleffectdate"].opt<db::Date>();
    x.StampOnBill = x.StampOnBillFromDate.has_value();
    x.ExchSttControlAccount = a["fosttcontrolaccount"].text();
    x.ExchTurnTaxOnExp = text_or(a["turntaxonexp"], "Y");
    x.ExchMinBrokBill = text_or(a["minbrokbill"], "Y");
    x.ExchMinStampBill = text_or(a["minstampbill"], "N");
    x.ExchActiveApply = text_or(a["activeapply"], "N");
    x.ExchInclServTax3 = text_or(a["incl_serv_tax3"], "Y");
    x.ExchMember = text_or(a["member"], "Y");
    x.ExchBatchTime = text_or(a["batch_time_fo"], "0");
    x.ExchLocalIp = a["local_ip_fo"].text();
    double maxbrok = a["maxbrok"].as<double>(0.0);
    // Zero and null both end as 2.5: a stored 0 becomes 2.5, while 1.75 stays 1.75.
    x.ExchMaxBrok = maxbrok == 0 ? 2.5 : maxbrok;

    x.ExchSttPayEnable = text_or(b["sttpayenablefo"], "N");
    x.ExchStampOnExp = text_or(b["stamponexp"], "Y");
    x.ExchIgnorePartyTaxes = text_or(b["ign_party_taxes_fo"], "N");
    x.ExchTrnxTaxMst = text_or(b["trnx_taxmst"], "N");
    x.EsasPro = b["esas_pro"].text();

    // rc was checked to be non-empty above, so rc[0] exists; a null flag reads "N".
    x.ParaTrnSumFlag = text_or(rc[0][0], "N");
    return x;
}

}  // namespace tarvex
