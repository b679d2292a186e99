// Company settings read one at a time, each with its fixed default: the
// settings of the home exchange NFO (PARA, PARAMETERS: one row each), the tax
// control accounts of TAX_DETAIL and the report options of INSP_PARA. Every
// call reads the database; nothing is cached. Results that the original left
// in program-wide variables are returned.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvex {

int GetMtmDays(Session& s);                      // 0 when no row or null
std::string GetSmtpUserId(Session& s);           // "" when no row or null
// The mail-server password, decrypted from its protected form; a stored
// value that is not protected is the password itself. "" when unset. Never
// log or show it.
std::string GetSmtpPassword(Session& s);
// Stores the password in its protected form (the mail-server window's save).
void SaveSmtpPassword(Session& s, std::string_view password);
std::string GetStampDutyControlAccount(Session& s);  // an empty PARA raises
std::string GetExchangeFileFolder(Session& s);
std::string GetContVouNoFlag(Session& s);        // "N" when no row or null
std::string GetVouEnableCap(Session& s);         // "N" when no row or null
std::string GetGstStateSource(Session& s);       // "B" when no row or null
// TAX_DETAIL.STAX_CONTROLAC_TAX3 of the exchange ("FO" stands for "NFO")
// and tax type; rows without an account are skipped; "" when none.
std::string GetTax3ControlAccount(Session& s, std::string_view exchange, std::string_view tax_type);
bool IsTrnxTaxInOtherCharges(Session& s);
bool IsStampDutyInTax2(Session& s);

// The date-window tests: the flag and the clearing house in force.
struct ClearingStart {
    bool on_or_after = false;
    std::string clearing_house;  // FoClearingHouse / CmClearingHouse
};
// From PARAMETERS.CL_STARTDATE_FO on: CL_HOUSE_FO ("NFO" when null);
// before it, or without a start date: "NFO". An empty PARAMETERS raises.
ClearingStart IsOnOrAfterFoClearingStart(Session& s, const db::Date& date);
// From PARAMETERS.CLEARING_STARTDATE on: CLEARING_HOUSE ("NSE" when null);
// else "NSE".
ClearingStart IsOnOrAfterCashClearingStart(Session& s, const db::Date& date);
// BankNiftyWindow: the date lies from BANKNIFTY_STARTDATE to
// BANKNIFTY_ENDDATE (31-03-2040 when null), both ends inside; never without
// a start date.
bool IsBankNiftyRateWindow(Session& s, const db::Date& date);

// CustExportPath: PARAMETERS.CUST_EXPORT_PATH when it names an existing
// folder, else the program folder.
std::filesystem::path LoadExportFolder(Session& s);

// The company header of reports: one row of the columns COMPANY, FINYRFROM,
// FINYRTO, ADD1..ADD4, PHNOS, Address, DRCR, CINNO, SEBINSE, SEBIBSE,
// SEBIMCX, SEBIMCXFO, SEBIFO, BFOSEBI, COMP_OFF_NAME, COMP_OFF_CONT_NO,
// COMP_OFF_EMAIL, GRIV_EMAIL, CIN_NO.
db::Result GetCompanyHeader(Session& s);

}  // namespace tarvex
