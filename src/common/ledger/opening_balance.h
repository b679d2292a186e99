// The first entries of a ledger account: its opening balance (one PARTYTRN
// row dated the day before the financial year, keyed by account, type "O"
// and no exchange), the right to enter opening balances, and the
// account-opening charge of a new client (a journal voucher posted at once).
#pragma once

#include "common/session.h"

#include <string_view>

namespace tarvex {

inline constexpr const char* kOpeningNarration = "Op.Balance";

// Writes or changes the account's opening balance: negative is a debit,
// positive a credit. The row's date, control number and segment stay as
// they were when it exists. Nothing is written for the firms of
// Variant::NoOpeningBalanceRows.
void SaveOpeningBalance(Session& s, std::string_view party_code, double amount);

// The same for every account of PARTYMST from its OP_BAL, in two set-based
// statements (the balance creation utility). Returns the rows written.
long long SaveOpeningBalancesFromMaster(Session& s);

// True when OPBALUSERFILE grants the user opening balances of the group.
bool CanEnterOpeningBalance(Session& s, std::string_view account_group, std::string_view user_id);

// Posts the branch's account-opening charge for a new client: a "JV" voucher
// of two lines in VOUFILE and the same two lines in PARTYTRN, in one
// transaction. Does nothing unless the branch's BRACOPENCHARGEYN is "Y".
// A switched-on branch without an amount, or without an account to credit,
// raises. Returns the voucher number, or "" when nothing was posted.
std::string PostAccountOpeningCharge(Session& s, std::string_view client_code, std::string_view branch_code);

}  // namespace tarvex
