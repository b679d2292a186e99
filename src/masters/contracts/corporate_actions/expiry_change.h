// Expiry date change: moves one expiry of an exchange (optionally of one
// symbol) to another date through the contract master, both trade masters,
// the trade summary, the daily and underlying closing prices and the risk
// parameters, renaming contracts by the contract-name rule. All seven steps
// are one transaction: a step that fails leaves every table on the old expiry.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>

namespace tarvex::contracts {

struct ExpiryChangeInput {
    std::string exchange = "NFO";  // Combo1
    std::string old_expiry;        // Text5, dd-mm-yyyy
    std::string new_expiry;        // Text6
    std::string symbol;            // Text7, optional
};

// Checks, asks "Are You Sure to Change Expiry?" (before any change), then
// runs the steps. Returns true when the change was committed.
bool ChangeExpiryDate(Session& s, const ExpiryChangeInput& in, Prompter& p);

}  // namespace tarvex::contracts
