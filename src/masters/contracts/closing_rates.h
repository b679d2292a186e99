// Contracts traded on a date without a closing price of that date, and the
// rates the operator enters for them (inserted as FODAILYPRICE rows). Bill
// posting calls it before marking futures to market, and goes on only when
// the result says no futures contract is left without a rate. A rate is
// never filled in for the operator: an empty cell inserts nothing.
//
// Closing rate entry (the "Closing Rate Entry" window) keys in or corrects
// the prices of one date per instrument type and symbol prefix; a rewritten
// price keeps its exchange, option type and strike.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>
#include <vector>

namespace tarvex::contracts {

struct ClosingRateRequest {
    db::Date tdate{};
    std::string exchange = "NFO";
};

struct MissingRateRow {
    std::string instrument_type, symbol;
    db::Date expiry{};
    std::string optiontype;
    std::string strikeprice;  // decimal text, empty when null
};

// Trade rows of the date and exchange whose (contract, option type, strike)
// has no price row of that date and exchange; a future's missing option type
// counts as "FX" on both sides.
std::vector<MissingRateRow> ListContractsWithoutRates(Session& s, const ClosingRateRequest& req);
// Futures among them: what stops bill posting.
long long CountFuturesWithoutRates(Session& s, const ClosingRateRequest& req);

struct RateEdit {
    MissingRateRow row;
    std::string typed;  // empty: skipped
};

struct ClosingRateOutcome {
    bool saved = false;
    long long inserted = 0;
    bool V_Continue = false;             // no futures contract left without a rate
    std::vector<MissingRateRow> remaining;
};

// Inserts one price row per typed rate, in one transaction. A typed text
// that is not a number is refused, naming its contract, and nothing is saved.
ClosingRateOutcome SaveMissingRates(Session& s, const ClosingRateRequest& req, const std::vector<RateEdit>& edits,
                                    Prompter& p);

// ---- Closing rate entry ----

struct RateEntryFilter {
    db::Date date{};
    std::string index;   // instrument type (Combo1)
    std::string symbol;  // optional prefix
};

struct RateEntryRow {
    std::string symbol;
    db::Date expiry{};
    std::string closprice;   // the cell
    std::string optiontype;
    std::string strikeprice;
    std::string exchange;    // kept through an update
};

// Show: with `remove_first`, the date's prices of the filter are deleted
// first. Stored prices are listed when there are some, else the live
// contracts of the index with price 0.
std::vector<RateEntryRow> ShowClosingRates(Session& s, const RateEntryFilter& f, bool remove_first, Prompter& p);
// Update: replaces the date's prices of the filter by the rows, in one
// transaction. Returns false when refused (empty index).
bool UpdateClosingRates(Session& s, const RateEntryFilter& f, const std::vector<RateEntryRow>& rows, Prompter& p);

}  // namespace tarvex::contracts
