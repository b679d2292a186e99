// Questions the windows ask of the masters while a user types or a run
// checks its input: does a client, branch, group or scrip exist, what is its
// name, branch, introducer or lot size; and the form checks of a PIN code and
// a PAN. Each look-up is one query; codes are bound as values.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <string_view>

namespace tarvex {

// "" when the code is unknown or the value null.
std::string GetPartyName(Session& s, std::string_view code);
std::string GetPartyBranch(Session& s, std::string_view code);
std::string GetPartyRmCode(Session& s, std::string_view code);
std::string GetPartyIntroducer(Session& s, std::string_view code);
std::string GetPartyGroupCode(Session& s, std::string_view code);
// INTRODATE as dd-mm-yyyy; today's date when the client has none.
std::string GetPartyIntroDate(Session& s, std::string_view code);
std::string GetGroupName(Session& s, std::string_view code);
std::string GetScripName(Session& s, std::string_view code);
std::string GetBranchIntroducer(Session& s, std::string_view code);
double GetBranchIntroducerShare(Session& s, std::string_view code);  // 0 when unknown or null
// "" for an unknown branch, "0" when the value is null.
std::string GetBranchCtclTermId(Session& s, std::string_view code);
std::string GetBranchDealer(Session& s, std::string_view code);
std::string GetSubBranchIntroducer(Session& s, std::string_view code);
// The lot size of a contract (0 when null); an unknown contract raises.
int GetLotSize(Session& s, std::string_view contract);

// The code with every apostrophe removed.
bool PartyExists(Session& s, std::string_view code);
bool PendingPartyExists(Session& s, std::string_view code);
// A client: the account's GROUPCODE begins with "Sundry".
bool IsSundryParty(Session& s, std::string_view code);
bool IsPartyDisabled(Session& s, std::string_view code);
bool BranchExists(Session& s, std::string_view code);
bool GroupExists(Session& s, std::string_view code);
// SH_SERIES is compared only when a series is given.
bool ScripExists(Session& s, std::string_view code, std::string_view series = {});
// True for an empty code or a known scrip; otherwise says
// "Scrip Code  Doesn't Exist" and returns false.
bool CheckScripCode(Session& s, std::string_view code, Prompter& p);

// Six digits, the first not 0.
bool IsValidPinCode(std::string_view value);
// Ten characters: no digit among the first five nor as the tenth, digits
// sixth to ninth.
bool IsValidPan(std::string_view value);

}  // namespace tarvex
