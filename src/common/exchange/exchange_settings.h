// The settings of one exchange that charges, bills and postings read: every
// field is set from that exchange's own rows (PARA and PARAMETERS for "NFO",
// PARA_FIXES and PARAMETERS_FIXES for every other exchange) or from its
// default. Nothing is carried over from an exchange or company loaded
// before: a caller that works on two exchanges loads each and passes the
// value on.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

struct ExchangeSettings {
    std::string Exchange;                     // the code loaded ("NFO" for an empty argument)
    std::string ExchPremStrikeAppDate;        // dd-mm-yyyy; "01-06-2007" when unset
    bool ExchVoucherFlag = true;              // false only for exactly "N"
    std::string ExchStaxCd;
    std::string ExchAmtRound = "N";
    std::string ExchNseTaxCd;
    std::string ExchStampDutyNarr;
    std::string ExchStampDutyControl;
    std::optional<db::Date> ExchOptionTaxEffDate;
    double ExchOptionTaxPer = 0;
    std::optional<db::Date> SttOnBillFromDate;
    bool SttOnBill = false;                   // true when SttOnBillFromDate is set
    std::optional<db::Date> StampOnBillFromDate;
    bool StampOnBill = false;                 // true when StampOnBillFromDate is set
    std::string ExchSttControlAccount;
    std::string ExchTurnTaxOnExp = "Y";
    std::string ExchMinBrokBill = "Y";
    std::string ExchMinStampBill = "N";
    std::string ExchActiveApply = "N";
    std::string ExchInclServTax3 = "Y";
    std::string ExchMember = "Y";
    std::string ExchBatchTime = "0";
    std::string ExchLocalIp;
    double ExchMaxBrok = 2.5;                 // 2.5 when unset or 0
    std::string ExchSttPayEnable = "N";       // the column's own default when unset
    std::string ExchStampOnExp = "Y";         // the column's own default when unset
    std::string ExchIgnorePartyTaxes = "N";
    std::string ExchTrnxTaxMst = "N";
    std::string EsasPro;
    std::string ParaTrnSumFlag = "N";         // from the company row of PARA, whatever the exchange

    // SttOnBill / StampOnBill narrowed to a bill date: true only on or after
    // the stored date.
    bool stt_on_bill(const db::Date& bill_date) const;
    bool stamp_on_bill(const db::Date& bill_date) const;
};

// "NFO" for an empty exchange code, the code itself otherwise.
std::string normalize_exchange(std::string_view exchange);

// Loads the settings of an exchange. An exchange without its PARA/PARA_FIXES
// or PARAMETERS/PARAMETERS_FIXES row, or with two, raises with a message
// naming the exchange and the table; an empty PARA raises too.
ExchangeSettings LoadExchangeSettings(Session& s, std::string_view exchange);

}  // namespace tarvex
