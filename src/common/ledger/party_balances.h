// Ledger balances from PARTYTRN: credit minus debit, positive a credit
// balance (the firm owes the account), negative a debit balance; an empty
// DEBIT or CREDIT counts as 0.
#pragma once

#include "common/session.h"
#include "db/value.h"

#include <string>
#include <vector>

namespace tarvex {

struct BalanceListFilter {
    db::Date as_on{};
    std::string groupLevel1, groupClient, branch, subBranch, rmCode;  // empty: no filter
    std::string side;                 // "DEBIT", "CREDIT", anything else both
    double minimumBalance = 0;        // the absolute balance must exceed it
    bool includeMargin = true;
    std::string exchange = "ALL";     // "ALL" or an exchange whose segment code the rows carry in SETTNO
    std::vector<std::string> SelectedClients;  // the picked codes; empty slots are skipped
};

// The debtors/creditors list: one row per account with a non-zero balance,
// columns ASON, PARTY_CD, PAR_NAME, BRANCHIND, GROUPCLIENT, Debit, Credit,
// ordered by PARTY_CD. Every filter value is bound. An exchange without a
// segment code raises.
struct BalanceListQuery {
    std::string sql;
    std::vector<db::Param> params;
};
BalanceListQuery BuildBalanceListSql(Session& s, const BalanceListFilter& f);

// The account's balance over its rows dated before `from`, and from `from`
// to `to`; 0 when there are none.
double GetPartyBalance(Session& s, std::string_view party_code, const db::Date& from, const db::Date& to);

}  // namespace tarvex
