// Posting parameters and charge heads: the switches of PARAMETERS (NFO) or PARAMETERS_FIXES
// that the bill building and postings read, and the charge heads of
// TAX_DETAIL. Changing the posting switches needs the administrator's
// password, checked again where the work is done.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::masters::params {

struct PostingParams {
    std::string BROKONINTEXAS = "Y", NSETAXONINTEXAS = "Y", STAMPONINTEXAS = "Y", FOSTAMPINTAXMST = "N",
                TAX2ONSTK = "Y", TAX2ONFUTEXP = "N", IGN_PARTY_TAXES_FO = "N", TRNX_TAXMST = "N", ESAS_POS = "N";
    std::string ESAS_PRO;
    bool client_code = true;  // ESAS_CLIENTWISE: ClientCode ("Y") or ShortCode ("N")
    std::string CL_HOUSE_FO = "NFO";
    std::string CL_STARTDATE_FO, BANKNIFTY_STARTDATE, BANKNIFTY_ENDDATE;  // dd-mm-yyyy or empty
};

// showdata: the exchange's row with the readers' defaults; nullopt when the
// exchange has no row.
std::optional<PostingParams> LoadPostingParams(Session& s, std::string_view exchange);

// Save: refused unless `typed_password` is an administrator's password
// (users::IsAdminPassword); an empty clearing-house start date keeps the
// stored one.
bool SavePostingParams(Session& s, std::string_view exchange, const PostingParams& in,
                       const std::string& typed_password, Prompter& p);

// Charge heads of TAX_DETAIL; NSE F&O is "FO" there.
inline const std::vector<std::string> kTaxTypes = {"TAX1", "TAX2",    "TAX3", "ADDMARGIN", "STAMPDUTY", "TOTMINBROK",
                                                   "TRXNTAX", "STT", "CUST_SEBI", "RMS", "CUST_IPF"};

struct TaxHead {
    std::string EXCHANGE = "FO", TAXTYPE = "TAX1";
    std::string NARRATION, CONTROLAC, STAX_CONTROLAC_TAX3;
    std::string ROUNDOFF = "N", ONEXP = "N", GST = "N";
};

// The exchanges of the "Exchange" list: the fixed five and the commodity
// exchanges that have a parameter row.
std::vector<std::string> TaxHeadExchanges(Session& s);
// Loading a pair: the first row of exchange and head, or empty boxes.
TaxHead LoadTaxHead(Session& s, std::string_view exchange, std::string_view taxtype);
// SAVE: checks (not for "STT"), then changes the pair's row or adds it.
// `focus` names the box of a refused check.
bool SaveTaxHead(Session& s, const TaxHead& h, Prompter& p, std::string* focus = nullptr);

}  // namespace tarvex::masters::params
