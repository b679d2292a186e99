/*
 * Lists the contracts of one exchange that expire after a date, counts those whose lot size is
 * null or 0, and writes lot sizes the operator types back to the CONTRACTS table. where_of and
 * params_of build the filter and its values together, so every query here shares the same
 * placeholder numbering. SaveLotSizes checks every edit against the rows ListLotSizes returned
 * before writing anything. It then recounts the request's rows so the caller learns whether all of
 * them now have a lot size.
 */
#include "masters/contracts/lot_size.h"

#include "common/db/primitives.h"
#include "masters/contracts/contract_import.h"

#include <fmt/format.h>
#include <map>

namespace tarvex::contracts {

namespace {

// $3 is added only when there is a prefix, matching params_of, which binds a third value only
// then. The blank-or-zero filter needs no value, so a request with both options still binds three.
std::string where_of(const LotSizeRequest& req) {
    std::string w = "expirydate > $1 AND COALESCE(exchange, 'NFO') = $2";
    if (!req.symbol_prefix.empty()) w += " AND symbol LIKE $3 || '%'";
    if (req.blank_or_zero_only) w += " AND COALESCE(lotsize, 0) = 0";
    return w;
}

std::vector<db::Param> params_of(const LotSizeRequest& req) {
    std::vector<db::Param> p{req.tdate, req.exchange};
    if (!req.symbol_prefix.empty()) p.emplace_back(req.symbol_prefix);
    return p;
}

}  // namespace

std::vector<LotSizeRow> ListLotSizes(Session& s, const LotSizeRequest& req) {
    auto res = s.db().exec(fmt::format("SELECT row_id, instrument_type, symbol, expirydate, lotsize::text FROM {} "
                                       "WHERE {} ORDER BY symbol, row_id",
                                       s.table("CONTRACTS"), where_of(req)),
                           params_of(req));
    std::vector<LotSizeRow> out;
    for (auto r : res)
        out.push_back({r[0].as<long long>(), r[1].text(), r[2].text(), r[3].as<db::Date>(), r[4].text()});
    return out;
}

long long CountContractsWithoutLotSize(Session& s, const LotSizeRequest& req) {
    // The blank-or-zero filter is forced on a copy, so the caller's request stays as it was.
    auto r = req;
    r.blank_or_zero_only = true;
    return s.db()
        .exec(fmt::format("SELECT count(*) FROM {} WHERE {}", s.table("CONTRACTS"), where_of(r)), params_of(r))
        .value<long long>();
}

LotSizeOutcome SaveLotSizes(Session& s, const LotSizeRequest& req, const std::vector<LotSizeRow>& listed,
                            const std::vector<LotSizeEdit>& edits, Prompter& p) {
    LotSizeOutcome out;
    std::map<long long, const LotSizeRow*> by_id;
    // The map holds pointers into listed, so listed must outlive this call. An edit whose row id
    // is 0 or not among the listed rows is skipped below.
    for (const auto& r : listed) by_id[r.row_id] = &r;
    std::vector<std::string> refused;
    std::string ids, lots;
    for (const auto& e : edits) {
        auto it = by_id.find(e.row_id);
        if (e.row_id == 0 || it == by_id.end()) continue;
        auto lot = leading_number(e.typed);
        // A minus sign anywhere in the leading number, or a value of 0 or less, refuses the row.
        // Only the first 20 refused contracts are named in the message.
        if (lot.find('-') != std::string::npos || std::stod(lot) <= 0) {
            refused.push_back(fmt::format("{} {} {}", it->second->instrument_type, it->second->symbol,
                                          format_date(it->second->expiry)));
            continue;
        }
        // ids and lots grow as parallel comma lists: rows 11 and 12 typed 50 and 25 give "11,12"
        // and "50,25", which unnest pairs by position.
        ids += (ids.empty() ? "" : ",") + std::to_string(e.row_id);
        lots += (lots.empty() ? "" : ",") + lot;
    }
    if (!refused.empty()) {
        std::string list;
        for (size_t i = 0; i < refused.size() && i < 20; ++i) list += "\n" + refused[i];
        p.validate("Lot Size must be a number above 0 for:" + list);
        return out;
    }
    auto& con = s.db();
    db::Transaction tx(con);
    if (!ids.empty())
        out.written = con.exec(fmt::format("UPDATE {} c SET lotsize = v.lot FROM "
                                           "unnest(string_to_array($1, ',')::bigint[], "
                                           "       string_to_array($2, ',')::numeric[]) AS v(id, lot) "
                                           "WHERE c.row_id = v.id",
                                           s.table("CONTRACTS")),
                               {ids, lots})
                          .affected();
    tx.commit();
    out.saved = true;
    // The recount runs after the commit, so it sees the values just written; saved is set even
    // when no edit was valid and nothing was updated.
    out.V_Continue = CountContractsWithoutLotSize(s, req) == 0;
    p.message("LotSize Successfully Saved");
    return out;
}

}  // namespace tarvex::contracts
