/*
 * Reads and writes the posting switches of an exchange's parameter row and the charge heads kept
 * per exchange and tax type in TAX_DETAIL. LoadPostingParams takes the readers' defaults from
 * COALESCE in its query, and SavePostingParams checks the administrator's password before changing
 * that same first matching row by its ctid. LoadTaxHead and SaveTaxHead work on one (exchange,
 * taxtype) pair; the save runs its checks, then updates the pair's first row or inserts one,
 * inside a single transaction. Every refusal and success is reported through the Prompter.
 */
#include "masters/params/posting_params.h"

#include "common/db/primitives.h"
#include "common/exchange/exchange_lists.h"
#include "common/forms/form_helpers.h"
#include "common/lookups/master_lookups.h"
#include "masters/params/param_support.h"
#include "users/passwords.h"
#include "masters/params/param_fields.h"

#include <fmt/format.h>

namespace tarvex::masters::params {

namespace {

// Empty text gives a default db::Param, which the save's COALESCE on the clearing-house start date
// relies on to keep the stored date. Text that fails ValidateDateText throws db::Error with
// SQLSTATE 22008 while the save's argument list is still being built, so the UPDATE is never sent.
// The check runs on a copy, and the message quotes the box's own text.
db::Param date_or_null(const std::string& text) {
    std::string t = text;
    if (t.empty()) return {};
    if (!ValidateDateText(t)) throw db::Error("22008", fmt::format("\"{}\" is not a date (dd-mm-yyyy)", text));
    return ParseDate(t);
}

}  // namespace

std::optional<PostingParams> LoadPostingParams(Session& s, std::string_view exchange) {
    // The COALESCE defaults are the same values as the PostingParams member defaults, so a null
    // column and a new struct show alike. esas_pro and the three dates have no default. A null
    // exchange counts as 'NFO', and LIMIT 1 takes one row when several match.
    auto r = s.db().exec(fmt::format(
        "SELECT COALESCE(brokonintexas,'Y'), COALESCE(nsetaxonintexas,'Y'), COALESCE(stamponintexas,'Y'),"
        " COALESCE(fostampintaxmst,'N'), COALESCE(tax2onstk,'Y'), COALESCE(tax2onfutexp,'N'),"
        " COALESCE(ign_party_taxes_fo,'N'), COALESCE(trnx_taxmst,'N'), COALESCE(esas_pos,'N'), esas_pro,"
        " COALESCE(esas_clientwise,'Y'), COALESCE(cl_house_fo,'NFO'), to_char(cl_startdate_fo,'DD-MM-YYYY'),"
        " to_char(banknifty_startdate,'DD-MM-YYYY'), to_char(banknifty_enddate,'DD-MM-YYYY')"
        " FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1",
        s.table(home_table(Home::Parameters, exchange))), {exchange});
    if (r.empty()) return std::nullopt;
    auto row = r[0];
    PostingParams out;
    // These are the first nine SELECT columns in their order; the array order and the loop bound
    // of 9 must stay in step with the query.
    std::string* flags[] = {&out.BROKONINTEXAS, &out.NSETAXONINTEXAS, &out.STAMPONINTEXAS, &out.FOSTAMPINTAXMST,
                            &out.TAX2ONSTK,     &out.TAX2ONFUTEXP,    &out.IGN_PARTY_TAXES_FO, &out.TRNX_TAXMST,
                            &out.ESAS_POS};
    for (int i = 0; i < 9; ++i) *flags[i] = row[i].text();
    out.ESAS_PRO = row[9].text();
    // Any stored text other than "Y", including null, reads as ShortCode (false).
    out.client_code = row[10].text() == "Y";
    out.CL_HOUSE_FO = row[11].text();
    out.CL_STARTDATE_FO = row[12].text();
    out.BANKNIFTY_STARTDATE = row[13].text();
    out.BANKNIFTY_ENDDATE = row[14].text();
    return out;
}

bool SavePostingParams(Session& s, std::string_view exchange, const PostingParams& in,
                       const std::string& typed_password, Prompter& p) {
    // The password is checked first, so a refused caller sends nothing to the database.
    if (!users::IsAdminPassword(s, typed_password)) {
        p.validate("Only the administrator may change the posting parameters.");
        return false;
    }
    // $1 is the exchange and $2..$16 follow the argument list in order. The inner SELECT picks the
    // first row of the exchange by ctid, so exactly one row changes even when several share the
    // exchange. Only cl_startdate_fo keeps its old value on an empty box; an empty box for either
    // banknifty date is written as given.
    auto r = s.db().exec(
        fmt::format("UPDATE {} SET brokonintexas = $2, nsetaxonintexas = $3, stamponintexas = $4,"
                    " fostampintaxmst = $5, tax2onstk = $6, tax2onfutexp = $7, ign_party_taxes_fo = $8,"
                    " trnx_taxmst = $9, esas_pos = $10, esas_pro = $11, esas_clientwise = $12, cl_house_fo = $13,"
                    " cl_startdate_fo = COALESCE($14, cl_startdate_fo), banknifty_startdate = $15,"
                    " banknifty_enddate = $16"
                    " WHERE ctid = (SELECT ctid FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1)",
                    s.table(home_table(Home::Parameters, exchange)), s.table(home_table(Home::Parameters, exchange))),
        {exchange, in.BROKONINTEXAS, in.NSETAXONINTEXAS, in.STAMPONINTEXAS, in.FOSTAMPINTAXMST, in.TAX2ONSTK,
         in.TAX2ONFUTEXP, in.IGN_PARTY_TAXES_FO, in.TRNX_TAXMST, in.ESAS_POS, upper(in.ESAS_PRO),
         in.client_code ? "Y" : "N", in.CL_HOUSE_FO, date_or_null(in.CL_STARTDATE_FO),
         date_or_null(in.BANKNIFTY_STARTDATE), date_or_null(in.BANKNIFTY_ENDDATE)});
    // Unlike SaveTaxHead, this save never inserts a missing row.
    if (r.affected() == 0) {
        p.error(fmt::format("Exchange {} has no row in {}; nothing was saved.", exchange,
                            home_table(Home::Parameters, exchange)));
        return false;
    }
    p.message("Parameters Updated Successfully");
    return true;
}

std::vector<std::string> TaxHeadExchanges(Session& s) {
    // The five fixed exchanges come first, followed by the commodity items in their given order,
    // with no duplicate removal.
    std::vector<std::string> out = {"NSE", "BSE", "FO", "BFO", "MFO"};
    for (auto& e : CommodityExchangeItems(s)) out.push_back(e);
    return out;
}

TaxHead LoadTaxHead(Session& s, std::string_view exchange, std::string_view taxtype) {
    TaxHead h;
    h.EXCHANGE = std::string(exchange);
    h.TAXTYPE = std::string(taxtype);
    auto r = s.db().exec("SELECT narration, controlac, stax_controlac_tax3, COALESCE(roundoff,'N'),"
                         " COALESCE(onexp,'N'), COALESCE(gst,'N') FROM " + s.table("TAX_DETAIL") +
                             " WHERE exchange = $1 AND taxtype = $2 LIMIT 1",
                         {exchange, taxtype});
    // Without a row, the defaults stay: empty texts and "N" flags, under the requested exchange
    // and type.
    if (r.empty()) return h;
    h.NARRATION = r[0][0].text();
    h.CONTROLAC = r[0][1].text();
    h.STAX_CONTROLAC_TAX3 = r[0][2].text();
    h.ROUNDOFF = r[0][3].text();
    h.ONEXP = r[0][4].text();
    h.GST = r[0][5].text();
    return h;
}

bool SaveTaxHead(Session& s, const TaxHead& h, Prompter& p, std::string* focus) {
    auto refuse = [&](std::string_view msg, const char* box) {
        p.validate(msg);
        if (focus) *focus = box;
        return false;
    };
    // STT heads skip the required-box and party checks but still go through the length checks
    // below.
    if (h.TAXTYPE != "STT") {
        if (h.NARRATION.empty()) return refuse("Narration is Missing", "Text1");
        if (h.CONTROLAC.empty()) return refuse("Control A/c is Missing", "Text2");
        if (!PartyExists(s, h.CONTROLAC)) return refuse("Invalid Code", "Text2");
    }
    // The boxes take more than the columns hold: refuse before writing.
    if (h.NARRATION.size() > 15) return refuse("Narration can't be longer than 15 characters", "Text1");
    if (h.CONTROLAC.size() > 10) return refuse("Control A/c can't be longer than 10 characters", "Text2");
    if (h.STAX_CONTROLAC_TAX3.size() > 10) return refuse("STAX Control A/c can't be longer than 10 characters", "Text3");
    const std::string t = s.table("TAX_DETAIL");
    // The same eight values serve both statements, with $1..$8 meaning the same in each. The
    // INSERT runs only when the UPDATE matched no row. Both statements sit in one transaction, so
    // a failure commits neither.
    db::Transaction tx(s.db());
    std::vector<db::Param> values = {h.EXCHANGE, h.TAXTYPE, h.NARRATION, h.CONTROLAC, h.STAX_CONTROLAC_TAX3,
                                     h.ROUNDOFF, h.ONEXP,    h.GST};
    auto r = s.db().exec("UPDATE " + t +
                             " SET narration = $3, controlac = $4, stax_controlac_tax3 = $5, roundoff = $6,"
                             " onexp = $7, gst = $8 WHERE ctid = (SELECT ctid FROM " + t +
                             " WHERE exchange = $1 AND taxtype = $2 LIMIT 1)",
                         values);
    if (r.affected() == 0)
        s.db().exec("INSERT INTO " + t +
                        " (exchange, taxtype, narration, controlac, stax_controlac_tax3, roundoff, onexp, gst)"
                        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                    values);
    tx.commit();
    p.message("Tax Detail Saved Successfully");
    return true;
}

}  // namespace tarvex::masters::params
