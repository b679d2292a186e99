/*
 * Moves every contract, trade, price and risk-parameter row of one expiry date to a new date,
 * optionally for one symbol, and rebuilds the contract and security names from the new date's
 * text. The inputs are checked, posted trades are looked for and the user is asked to confirm
 * before the transaction opens, so a refusal or a declined prompt changes nothing. All updates
 * then run in one transaction, and success is reported only after commit.
 */
#include "masters/contracts/corporate_actions/expiry_change.h"

#include "common/run_lock.h"
#include "common/db/primitives.h"
#include "masters/contracts/contract_name.h"

#include <fmt/format.h>

namespace tarvex::contracts {

bool ChangeExpiryDate(Session& s, const ExpiryChangeInput& in, Prompter& p) {
    if (in.old_expiry.empty()) {
        p.validate("Current Expiry Date is Missing!");
        return false;
    }
    if (in.new_expiry.empty()) {
        p.validate("New Expiry Date is Missing");
        return false;
    }
    const db::Date old_d = ParseDate(in.old_expiry);
    const db::Date new_d = ParseDate(in.new_expiry);
    auto& con = s.db();
    // Refuses when the trade master holds a closed ('CL') row of the old expiry and exchange dated
    // on the new expiry date. A null exchange counts as NFO.
    bool posted = con.exec(fmt::format("SELECT EXISTS (SELECT 1 FROM {} WHERE expirydate = $1 AND tradestatus = 'CL' "
                                       "AND COALESCE(exchange, 'NFO') = $2 AND trade_date = $3)",
                                       s.table("FOTRNMAST")),
                           {old_d, in.exchange, new_d})
                      .value<bool>();
    if (posted) {
        p.error("Trades already Posted for this Expiry!");
        return false;
    }
    if (!p.confirm("Are You Sure to Change Expiry?")) return false;

    // $1 old date, $2 new date, $3 exchange, $4 symbol (null: every symbol), $5 new date's name text.
    const std::vector<db::Param> params{old_d, new_d, in.exchange, in.symbol, FormatDdMonYyyy(new_d)};
    const std::string sym = " AND ($4::text IS NULL OR symbol = $4::text)";
    const std::string match = "expirydate = $1 AND COALESCE(exchange, 'NFO') = $3::text" + sym;
    db::Transaction tx(con);
    claim_run(s, "position and contract change");
    p.progress(" Updating Contract Master");
    con.exec(fmt::format("UPDATE {} SET expirydate = $2, contname = upper(trim(instrument_type) || trim(symbol) || $5) "
                         "WHERE {}",
                         s.table("CONTRACTS"), match),
             params);
    const std::pair<const char*, const char*> trades[] = {{"FOTRNMAST", " Updating Transaction Master"},
                                                          {"FOCTRNMAST", " Updating Custodian Transaction Master"},
                                                          {"FOTRNMAST_SUMM", " Updating Summary Transaction Master"}};
    for (auto [table, step] : trades) {
        p.progress(step);
        con.exec(fmt::format("UPDATE {} SET expirydate = $2, "
                             "securityname = upper(trim(instrument_type) || trim(symbol) || $5) WHERE {}",
                             s.table(table), match),
                 params);
    }
    p.progress("Updating Closing Rates");
    // Daily price names are rebuilt by dropping their last nine characters and appending the new
    // date text. The symbol test reads the name between its first six and last nine characters, so
    // a 20-character name yields characters 7 to 11.
    con.exec(fmt::format("UPDATE {} SET expirydate = $2, contname = left(contname, -9) || $5 "
                         "WHERE expirydate = $1 AND COALESCE(exchange, 'NFO') = $3::text "
                         "AND ($4::text IS NULL OR substr(contname, 7, length(contname) - 15) = $4::text)",
                         s.table("FODAILYPRICE")),
             params);
    // This table compares the exchange by its first letter only, with a null taken as 'N': NFO
    // matches 'N' and BFO matches 'B'.
    con.exec(fmt::format("UPDATE {} SET wdate = $2 WHERE wdate = $1 AND COALESCE(exchange, 'N') = left($3::text, 1) "
                         "AND ($4::text IS NULL OR symbol = $4::text)",
                         s.table("FOSYMBOLCLOSPRICE")),
             {old_d, new_d, in.exchange, in.symbol});
    p.progress("Updating Risk Parameters ");
    // Risk parameters have no exchange filter. The symbol is $3 here because this call passes its
    // own three parameters.
    con.exec(fmt::format("UPDATE {} SET expdate = $2 WHERE expdate = $1 AND ($3::text IS NULL OR symbol = $3::text)",
                         s.table("REPCAT$_PARAM_FILE")),
             {old_d, new_d, in.symbol});
    tx.commit();
    p.message("Expiry Date Changes Successfully");
    return true;
}

}  // namespace tarvex::contracts
